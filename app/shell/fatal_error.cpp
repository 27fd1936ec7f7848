/*
 * Ends the program on a numbered error, after stopping the player and returning to text mode.
 */
#include "app/shell/fatal_error.h"

#include <cstring>

#include "platform/dos.h"
#include "player/player.h"
#include "video/vga_control.h"

// Indexed by ErrorCode, so the order must follow the enum.
const char* const ERROR_MESSAGES[ERROR_COUNT] = {
    "Error opening index file.\n",
    "Error seeking index file.\n",
    "Error reading index file.\n",
    "Error closing Index file.\n",
    "Invalid index file.\n",
    "Error allocating memory for section.\n",
    "Error opening data file.\n",
    "Error seeking data file.\n",
    "Error reading data file.\n",
    "Error closing data file.\n",
    "Error allocating memory for article.\n",
    "Invalid section.\n",
};

uint8_t errorExitCode(int16_t code) {
  if (code == ERR_INDEX_OPEN) return 12;
  return static_cast<uint8_t>(code);
}

void fatalError(int16_t code) {
  playerStop();
  // Comes before the message, because setting the mode clears the screen.
  setVideoMode(3);
  // Any other code ends without a message: -1 exits with 255.
  if (code >= 0 && code < ERROR_COUNT) {
    const char* message = ERROR_MESSAGES[code];
    dos::writeFile(dos::STDERR, message, static_cast<uint16_t>(std::strlen(message)));
  }
  dos::terminate(errorExitCode(code));
}
