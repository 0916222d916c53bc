#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class GameController;
class NetRole;
class Overlay;
class RyxBase;

// How level objects reach the running level: the current network role (THEROLE), its root's level
// controller, and the edit-mode condition.

// THEROLE as a network role, or null when no role is current.
NetRole* currentNetRole();
// The level controller of the current role's root, or null when there is no role, no game root or
// no controller.
GameController* findGameController();
// The level controller; its absence is the fatal assertion "GC != NULL", reported for the function
// (objects ask every tick: the name is only copied for the report).
GameController* requireGameController(std::u16string_view function);
// Edit mode: a role is current, its level controller has its editor layer and the role's editing
// flag is set.
bool isEditMode();
// Registers a new level object with the current role under a new UID, asserting "THEROLE != NULL"
// and "THEROLE->bAllowNewObjectRegistations" for the function first.
void registerNewObject(RyxBase* object, const std::u16string& function);
// Opens an overlay of the class by its factory, with the pattern of every overlay: registered (the
// assertions for the function), its build call when given, the post-replication calls when asked for,
// then shown on the root. The id must name an overlay class.
Overlay* openOverlay(uint32_t classId, const std::u16string& function,
                     const std::function<void(Overlay&)>& build, bool bPostReplicate);
