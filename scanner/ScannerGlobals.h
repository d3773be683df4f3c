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
