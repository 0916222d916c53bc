#pragma once
#include <cstddef>
#include <string>

class NetRole;

// The fingerprint of a running level: the MD5 of its initial state (flags 5, as a level file), then
// the controller's run record (152 bytes), played frames, bonus time, explored map, the game camera's
// eye and roll, and the random generator's state, all little-endian. Empty without a level.
std::string levelFingerprint(NetRole& role);
// The MD5 of bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(const void* data, size_t length);
