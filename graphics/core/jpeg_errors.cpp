#include "graphics/core/jpeg_errors.h"

namespace nax {
namespace {

[[noreturn]] void OnJpegError(j_common_ptr codec) {
  // `manager` is the handler's first member, so the two share an address.
  std::longjmp(reinterpret_cast<JpegErrorHandler*>(codec->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InstallJpegErrorHandler(JpegErrorHandler& handler) {
  jpeg_std_error(&handler.manager);
  handler.manager.error_exit = OnJpegError;
  handler.manager.output_message = OnJpegMessage;
  return &handler.manager;
}

}  // namespace nax
