// The fifteen images of the five designs and the interface picker's box, as the art
// builder leaves them in the program (sources in assets/art/designs and assets/art/screens).
#pragma once
#include "assets/art/design_list_0.h"
#include "assets/art/design_list_1.h"
#include "assets/art/design_list_2.h"
#include "assets/art/design_list_3.h"
#include "assets/art/design_list_4.h"
#include "assets/art/design_menu_0.h"
#include "assets/art/design_menu_1.h"
#include "assets/art/design_menu_2.h"
#include "assets/art/design_menu_3.h"
#include "assets/art/design_menu_4.h"
#include "assets/art/design_reader_0.h"
#include "assets/art/design_reader_1.h"
#include "assets/art/design_reader_2.h"
#include "assets/art/design_reader_3.h"
#include "assets/art/design_reader_4.h"
#include "assets/art/interface_picker_box.h"
