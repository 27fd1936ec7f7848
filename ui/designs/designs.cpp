#include "ui/designs/designs.h"

namespace {

constexpr MenuItem LABELS[MENU_ENTRIES] = {
    {"Introduction", 3, 1},          {"uRQ", 19, 1},     {"Group Politics", 26, 1},
    {"Area Code Reports", 44, 1},    {"Game Reviews", 65, 1},
    {"Miscellaneous Articles", 5, 23}, {"BBS Ads", 31, 23}, {"Interviews", 42, 23},
    {"Conclusion", 56, 23},          {"Quit", 70, 23},
};

}  // namespace

const InterfaceDesign designs[INTERFACE_COUNT] = {{0, LABELS}, {1, LABELS}, {2, LABELS}, {3, LABELS}, {4, LABELS}};
const InterfaceDesign* currentDesign = nullptr;
