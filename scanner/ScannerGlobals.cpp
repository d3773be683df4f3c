/*
 * Defines the session state that the scanner operations share, with its starting values, and the
 * fixed request paths that follow the scanner address in each URL.
 */
#include "scanner/ScannerGlobals.h"

bool b_connected = false;
std::string s_ipaddress;
bool b_scanned = false;
bool b_allimagedelete = false;
std::string g_state;
int g_imagescanned = 0;
std::string g_http405response;
std::string g_scanneroutputformat;
int g_lastimagecount = 0;
std::string s_gfilename;
int g_sessimagecount = 0;
// Six digits: with zero padding, page 7 would be named with 000007.
int i_seqlength = 6;
std::string s_pdffile[kMaxStagedPdfPages];
std::string s_pdfpagename[kMaxStagedPdfPages];
int i_pdfindex = 0;
std::string s_mergepdffilename;
bool b_mergefile = false;
// Null until the start-up fetch fills them.
char* c_hostname = nullptr;
char* c_logonname = nullptr;

const std::string s_httpscheme = "http://";
const std::string s_scannerstatusurl = "/api/scanner/status";
const std::string s_sessionurl = "/api/session";
// Passed with the session id to the session URL builder, both to read a session's state and to end
// it.
const std::string s_sessionidurl = "/api/session?SessionId=";
const std::string s_configurationurl = "/api/session/configuration?SessionId=";
const std::string s_startscanurl = "/api/session/StartScan?SessionId=";
const std::string s_stopscanurl = "/api/session/StopScan?SessionId=";
const std::string s_imageurl = "/api/session/image/##imagecount##?SessionId=";
const std::string s_scannerlogurl = "/api/scanner/log";
const std::string s_configimageurl = "/api/config/Image?Scanner";
const std::string s_donescanning = "Done Scanning";
