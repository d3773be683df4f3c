/*
 * Defines the install paths, the last settings with their initial values, the file-name tokens and
 * the parsed last-settings document that the header declares.
 */
#include "settings/SettingsGlobals.h"

std::string s_imagepath;
std::string s_logpath;
std::string s_tmppath;
std::string s_lastsetting;
std::string s_jsonprofiles;

std::string g_scannerip;
int g_autostart = 0;
int g_maxdoclength = 0;
std::string g_filenameprefix;
std::string g_filelocation;
std::string g_filenameformat;
int g_language = 0;
int g_lastprofile = 0;
std::string g_seqnumber;
bool g_mergeimage = false;
std::vector<std::string> v_fileformat;
nlohmann::json j_lastsetting;
bool b_lastsettingleftalone = false;
