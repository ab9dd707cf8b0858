// libjpeg reports errors through a handler that must not return; the library's own ends
// the process. This one jumps back to the decoding or encoding call, which then fails,
// and keeps warnings off the terminal.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace nax {

struct JpegErrorHandler {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Fills `handler` and returns the manager to store in the codec's `err` field.
jpeg_error_mgr* InstallJpegErrorHandler(JpegErrorHandler& handler);

}  // namespace nax
