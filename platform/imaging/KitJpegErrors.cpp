/*
 * Routes libjpeg's fatal errors to the longjmp target in JpegErrors and silences its messages.
 */
#include "platform/imaging/KitJpeg.h"

namespace kit {

namespace {

void JumpOnError(j_common_ptr codec)
{
    // codec->err points at manager, the first member of JpegErrors, so the cast recovers the whole
    // record.
    std::longjmp(reinterpret_cast<JpegErrors*>(codec->err)->jump, 1);
}

void DropMessage(j_common_ptr) {}

void DropWarning(j_common_ptr, int) {}

} // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.output_message = DropMessage;
    errors.manager.emit_message = DropWarning;
    return &errors.manager;
}

} // namespace kit
