// What the load of either settings file does with one it cannot read: kept
// aside by settings/JsonFile.h, or the operator told why it stays.
#pragma once

#include <string>

// Keeps a settings file that could not be read aside before anything is
// written over it. True when it was kept aside or is gone. False when it is
// still there: the operator has been told, in `language`, where it is and
// that it is left as it is, and no save of this run may write it.
bool keepAsideOrLeaveAlone(const std::string& path, int language);
