// Small file and picture helpers that many tests share.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace testsupport {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// File names in a folder (not recursive).
inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Whether two pictures have the same size and the same colour in every pixel.
inline bool samePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Whether a control shows the picture of this PNG file.
inline bool samePicture(const wxBitmap& shown, const wxString& path) {
    return samePixels(shown.ConvertToImage(), wxImage(path, wxBITMAP_TYPE_PNG));
}

}  // namespace testsupport
