#pragma once
#include <string>

class PropertyContainer;
class RyxBase;

// The unnamed argument properties of the level's remote calls that the engine's containers lack.
void addStringArgument(PropertyContainer* list, std::u16string* member);
void addFloatArgument(PropertyContainer* list, float* member);
void addBoolArgument(PropertyContainer* list, bool* member);
void addOverlayArgument(PropertyContainer* list, RyxBase** member);
