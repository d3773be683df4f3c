// The content type of a fetched page: the extension the page is stored
// under, which must keep the page inside the output folder, and the
// subtype the viewer picks its decoder by.
#include "FuzzSupport.h"

#include "scanner/OutputFiles.h"
#include "scanner/PictureChecks.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::initProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The request layer hands the header on as a C string.
    const std::string contentType = fuzzsupport::cString(fuzzsupport::bytes(data, size));

    const std::string extension = output::extensionFromContentType(contentType);
    FUZZ_CHECK(extension.find('/') == std::string::npos);
    const std::string folder = "/srv/scans";
    const std::string path = output::targetPath(folder, "Image_000001", extension);
    FUZZ_CHECK(path.compare(0, folder.size() + 1, folder + "/") == 0);
    FUZZ_CHECK(path.find('/', folder.size() + 1) == std::string::npos);

    // The subtype alone: no parameter, no blank around it, and nothing that
    // is not in the content type.
    FUZZ_CHECK(extension.find(';') == std::string::npos);
    FUZZ_CHECK(extension.empty() || (extension.front() != ' ' && extension.front() != '\t' &&
                                     extension.back() != ' ' && extension.back() != '\t'));
    std::string slashless = contentType;
    std::replace(slashless.begin(), slashless.end(), '/', '_');
    FUZZ_CHECK(slashless.find(extension) != std::string::npos);

    const std::string subtype = pageimage::contentSubtype(contentType);
    const wxBitmapType decoder = pageimage::decoderFor(subtype);
    FUZZ_CHECK(!pageimage::isPdf(subtype) || decoder == wxBITMAP_TYPE_XPM);
    FUZZ_CHECK(decoder == wxBITMAP_TYPE_JPEG || decoder == wxBITMAP_TYPE_TIFF || decoder == wxBITMAP_TYPE_XPM);
    return 0;
}
