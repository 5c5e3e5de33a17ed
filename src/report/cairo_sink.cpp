#include "report/cairo_sink.h"

#include <cerrno>

namespace veldran::report {

cairo_status_t writeToAtomicFile(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<AtomicFile*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

void finishInto(cairo_surface_t* surface, AtomicFile& file, const std::string& path) {
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    // A write error is the file's own and commit reports its reason; any other is cairo's.
    if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
        throw OutputError(path, status == CAIRO_STATUS_NO_MEMORY ? ENOMEM : EIO);
    }
    file.commit();
}

}  // namespace veldran::report
