#include "settings/ProfileGlobals.h"

nlohmann::json j_profiles;
bool b_profilesleftalone = false;
std::string g_profile;

int g_color = 0;
int g_dpi = 0;
int g_scanning_side = 0;
int g_skillblankpage = 0;
int g_outputformat = 0;
int g_colorautobrightness = 0;
int g_binarizationmode = 0;
int g_backgroundsmoothing = 0;
int g_foregroundboldness = 0;
int g_colordropout = 0;
int g_colorbalancemode = 0;
int g_slbackgroundsmoothing = 0;
int g_slforegroundboldness = 0;
int g_slcolordropout = 0;
int g_slbalagress = 0;
int g_slbalred = 0;
int g_slbalblue = 0;
int g_slbalgreen = 0;
int g_slbinarizationcontrast = 0;
