// Session state shared by the scanner operations, and the request paths.
#pragma once

#include <string>

// A session is open.
extern bool b_connected;
// The scanner address of every request URL, as typed.
extern std::string s_ipaddress;
// A scan was started and its pages not yet fetched.
extern bool b_scanned;
// Every page was deleted since Start Scan was last pressed.
extern bool b_allimagedelete;
// The last scan state and page count read from the scanner.
extern std::string g_state;
extern int g_imagescanned;
// Body of the last configuration upload that the scanner refused.
extern std::string g_http405response;
// The scanner's output type as last read from its configuration: "Images"
// or "PDF"; empty until the first configuration answer.
extern std::string g_scanneroutputformat;
// The page-number loop index shared by Get All Image and Delete All Image.
extern int g_lastimagecount;

// Output names: the last expanded file name (no folder, no extension), the
// next page's sequence number and its zero-padded digit count.
extern std::string s_gfilename;
extern int g_sessimagecount;
extern int i_seqlength;

// PDF pages staged for merging: their paths, the names they would have had
// as single pages, how many are valid, the merged file's path, and whether
// the page just fetched was staged.
constexpr int kMaxStagedPdfPages = 200;
extern std::string s_pdffile[kMaxStagedPdfPages];
// Only for the pages' stored names: a failed merge stores each page under
// it, and the failure box names an unreadable page by it.
extern std::string s_pdfpagename[kMaxStagedPdfPages];
extern int i_pdfindex;
extern std::string s_mergepdffilename;
extern bool b_mergefile;

// Host and login name, fetched once at start (256-byte buffers).
extern char* c_hostname;
extern char* c_logonname;

// Request paths, fixed for the whole run.
extern const std::string s_httpscheme;
extern const std::string s_scannerstatusurl;
extern const std::string s_sessionurl;
extern const std::string s_sessionidurl;
extern const std::string s_configurationurl;
extern const std::string s_startscanurl;
extern const std::string s_stopscanurl;
extern const std::string s_imageurl;
extern const std::string s_scannerlogurl;
extern const std::string s_configimageurl;
extern const std::string s_donescanning;
