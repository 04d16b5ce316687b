#pragma once

#include <string>

// The office's user profile: private to the tool, seeded once so that the office starts
// quickly, leaves no lock files and asks nothing on its first start.
namespace ProfileDir {

// Makes the folder if needed and takes it for this helper; false when another helper
// holds it (two offices must not write one profile at once).
bool claim(const std::string& dir);
bool seed(const std::string& dir, std::string& error);
std::string makeTemporary();
void remove(const std::string& dir);

} // namespace ProfileDir
