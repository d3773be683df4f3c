// The files that fetched pages turn into: extensions, target paths, private
// temporary files, byte-for-byte copies and the PDF merge. No window is
// involved; errors come back as errno values or texts for the caller to show.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace output {

// The extension a page is stored under: what follows the first "/" of its
// content type (the whole text when there is none), parameters included.
// Every "/" left in it becomes "_", so the scanner cannot move a page out
// of the output folder.
std::string extensionFromContentType(const std::string& contentType);

// folder + "/" + name + "." + extension
std::string targetPath(const std::string& folder, const std::string& name, const std::string& extension);

// The sequence number in decimal, padded on the left with "0" to `digits`
// characters; a longer number is written whole.
std::string sequenceText(long long number, int digits);

// Makes a new file only this user may read, `folder` + `prefix` + six
// random characters + `suffix`, and returns its open descriptor (-1 with
// errno set on failure). `path` receives the name.
int makePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                    std::string& path);

// Copies the file `from` byte for byte onto `to`; returns 0 or an errno
// value. The target is created anew: a file or link already there is not
// written through.
int copyToNewFile(const std::string& from, const std::string& to);

// Copies `from` into a new private file under `folder`, for a later merge.
// Returns 0 with `stagedPath` set, or an errno value (nothing left behind).
int stagePdfPage(const std::string& from, const std::string& folder, std::string& stagedPath);

// The file a page is received into: private, uniquely named, open for the
// request layer, and removed when this goes, whatever happened.
class TemporaryPage {
public:
    TemporaryPage() = default;
    ~TemporaryPage();
    TemporaryPage(const TemporaryPage&) = delete;
    TemporaryPage& operator=(const TemporaryPage&) = delete;

    // 0 or an errno value.
    int create(const std::string& folder);
    std::FILE* file() const { return m_file; }
    const std::string& path() const { return m_path; }
    // Closes the stream; 0, or the errno value of a write that failed.
    int close();

private:
    std::FILE* m_file = nullptr;
    std::string m_path;
};

// Joins the PDF files in order into `target`: the first file's document
// with the others appended (pages and outlines), opening on the outlines,
// the toolbar hidden, two columns from the left. Returns an empty text on
// success, otherwise the PDF library's description of the failure; a
// partly written target is removed.
std::string mergePdfFiles(const std::vector<std::string>& pages, const std::string& target);

}  // namespace output
