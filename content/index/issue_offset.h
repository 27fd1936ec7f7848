// Where the issue begins inside ZEPHY.EXE.
//
// The issue is appended behind the program, so its position is the length of the bare
// program file, which changes with every build. The compiler cannot know it; instead the
// program carries a stamp, a marker followed by the offset as a 4-byte little-endian
// number, and zephy-pack writes the bare program's length into that number in its copy of
// the program. The magazine reads the number at run time and takes it as it is: it never
// searches for the issue and never checks the number.
#pragma once
#include <cstdint>

#include "content/index/issue_stamp.h"

// The position of the issue in ZEPHY.EXE: the stamped number, or what
// setIssueOffset put in its place. A bare, unstamped program says 0.
uint32_t issueOffset();

// Makes the running magazine read its issue at `offset`.
void setIssueOffset(uint32_t offset);

// The marker of the program's own stamp, read from the stamp itself: a host that must find
// a stamp in a program file looks for these bytes without keeping a literal copy.
void copyIssueStampMarker(uint8_t (&marker)[ISSUE_STAMP_MARKER_SIZE]);
