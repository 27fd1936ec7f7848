/*
 * Keeps the font, interface and song choices in a three-byte file, one byte each in that order.
 * Loading stores the bytes as read and, once all three are in and the file has closed, copies them
 * to the choices, with 0 for a number out of range. settingsChanged compares the two sets, so a
 * corrected choice counts as a change.
 */
#include "app/shell/settings.h"

#include "platform/dos.h"
#include "assets/fonts/fonts.h"

Settings settings;

const char* const SETTINGS_FILE = "ZEPHY.CFG";
const char* const SONG_FILES[SONG_COUNT] = {nullptr,      "zephy1.mod", "zephy2.mod",
                                            "zephy3.mod", "zephy4.mod", "zephy5.mod"};

namespace {

bool readByte(int16_t handle, int16_t& into) {
  uint8_t byte = 0;
  if (dos::readFile(handle, &byte, 1) != 1) return false;
  into = byte;
  return true;
}

}  // namespace

bool loadSettings() {
  int16_t handle = dos::openFile(SETTINGS_FILE, dos::READ_ONLY);
  if (handle < 0) return false;
  // A short file is as good as none; the handle still goes back to DOS.
  if (!readByte(handle, settings.fontInFile) || !readByte(handle, settings.interfaceInFile) ||
      !readByte(handle, settings.songInFile)) {
    dos::closeFile(handle);
    return false;
  }
  // A failed close leaves the choices alone, though the bytes read are already stored.
  if (dos::closeFile(handle) != 0) return false;
  settings.font = settings.fontInFile;
  settings.interface = settings.interfaceInFile;
  settings.song = settings.songInFile;
  // Bytes are 0 to 255, so only the upper limit needs a test.
  if (settings.font >= FONT_COUNT) settings.font = 0;
  if (settings.interface >= INTERFACE_COUNT) settings.interface = 0;
  if (settings.song >= SONG_COUNT) settings.song = 0;
  return true;
}

void saveSettings() {
  int16_t handle = dos::createFile(SETTINGS_FILE, dos::NORMAL_ATTRIBUTES);
  if (handle < 0) return;
  const uint8_t bytes[3] = {static_cast<uint8_t>(settings.font), static_cast<uint8_t>(settings.interface),
                            static_cast<uint8_t>(settings.song)};
  for (uint8_t b : bytes)
    if (dos::writeFile(handle, &b, 1) != 1) break;
  dos::closeFile(handle);
}

bool settingsChanged() {
  return settings.font != settings.fontInFile || settings.interface != settings.interfaceInFile ||
         settings.song != settings.songInFile;
}
