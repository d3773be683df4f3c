// The files that fetched pages turn into: extensions, target paths, files
// written beside their place and put there whole, and the PDF merge. No
// window is involved; errors come back as errno values for the caller to
// show.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace output {

// The extension a page is stored under: the subtype of its content type,
// what follows the first "/" (the whole type when there is none), without
// the parameters after ";" and the blanks around it. Every "/" left in it
// becomes "_", so the scanner cannot move a page out of the output folder.
std::string extensionFromContentType(const std::string& contentType);

// folder + "/" + name + "." + extension
std::string targetPath(const std::string& folder, const std::string& name, const std::string& extension);

// The folder a path names a file in, ending in "/" ("./" for a bare name).
std::string folderOf(const std::string& path);

// Makes a new file only this user may read, `folder` + `prefix` + six
// random characters + `suffix`: 0, `path` receiving the name and `fd` the
// open descriptor, or an errno value.
int makePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                    std::string& path, int& fd);

enum class Placement {
    NewOnly,  // fails with EEXIST when anything is at the target
    Replace,  // whatever is at the target makes way, in the same step
};

// Puts the complete file `from` (this program's own) at `target`, with
// `mode`: renamed within one file system; across file systems copied in the
// kernel into a new file beside the target, which is then renamed. The
// target shows either what it showed before or the whole new file, never a
// part. Returns 0, `from` being gone, or an errno value, `from` being kept.
int placeFile(const std::string& from, const std::string& target, Placement how, mode_t mode);

// A new file written in the folder where it is to end, under a private
// name, and removed when this goes unless it was put in place or kept.
// Every write is checked, also those the buffered stream makes later, and
// the first failure is what finish() reports.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // A new file only this user may read in `folder` (ending in "/"), its
    // name ending in `suffix`, open for writing; 0 or an errno value.
    int create(const std::string& folder, const std::string& suffix = "");
    // A stream over the file with a large buffer, for the request layer.
    std::FILE* stream() const { return m_stream; }
    // The errno value of the first write that failed; 0 while none did.
    int failure() const { return m_error; }
    // Appends all that the open file `in` holds, in the kernel where the
    // file systems allow it; 0 or an errno value.
    int append(int in);
    // Flushes and closes the file: 0, or the errno value of the first
    // write, flush or close that failed.
    int finish();
    // After finish(): the file is no longer removed (placeFile has moved it,
    // or it stays where it is); its path.
    std::string keep();
    const std::string& path() const { return m_path; }

private:
    friend int placeFile(const std::string&, const std::string&, Placement, mode_t);
    static ssize_t writeThrough(void* self, const char* data, std::size_t size);

    int m_fd = -1;
    std::FILE* m_stream = nullptr;
    std::string m_path;
    int m_error = 0;
};

// Why a merge gave no file.
struct MergeFailure {
    enum class Kind {
        None,
        PageUnreadable,  // `page` could not be read as PDF
        NotWritten,      // the merged document could not be written
    };
    Kind kind = Kind::None;
    std::size_t page = 0;      // PageUnreadable: index into the pages
    std::string libraryText;   // the PDF library's account
    int error = 0;             // NotWritten: errno value; 0 when the library
                               // refused to write the document

    explicit operator bool() const { return kind != Kind::None; }
};

// Joins the PDF files in order and writes the result into `target`, which
// is created but not finished: the first file's document with the others
// appended (pages and outlines), opening on the outlines, the toolbar
// hidden, two columns from the left.
MergeFailure mergePdfFiles(const std::vector<std::string>& pages, PendingFile& target);

}  // namespace output
