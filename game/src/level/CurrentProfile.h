#pragma once

class ProfileData;

// The profile the profile manager's current index selects, looked up afresh on each call.
ProfileData& currentProfile();
