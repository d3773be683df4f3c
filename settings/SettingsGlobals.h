// Install paths and the last settings, shared by every subsystem.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Install paths, set at start.
extern std::string s_imagepath;
extern std::string s_logpath;
extern std::string s_tmppath;
extern std::string s_lastsetting;
extern std::string s_jsonprofiles;

// The last settings as loaded at start.
extern std::string g_scannerip;
extern int g_autostart;
extern int g_maxdoclength;
extern std::string g_filenameprefix;   // UTF-8
extern std::string g_filelocation;     // UTF-8
extern std::string g_filenameformat;
extern int g_language;                 // 0 English, 1 Traditional, 2 Simplified Chinese
extern int g_lastprofile;
extern std::string g_seqnumber;
extern bool g_mergeimage;
// The file-name pattern as tokens.
extern std::vector<std::string> v_fileformat;
// The parsed last-settings document, null until a file was parsed.
extern nlohmann::json j_lastsetting;
// The last-settings file found at start could not be read, nor kept aside:
// this run never writes it.
extern bool b_lastsettingleftalone;
