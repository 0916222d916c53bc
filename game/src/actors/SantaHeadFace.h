#pragma once

// The frames of the image "santaHead".
enum class SantaHeadFace : int { Normal = 0, Dead = 1, Gasp = 2 };
