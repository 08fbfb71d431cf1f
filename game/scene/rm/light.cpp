/*
 * Stores a light's type and its colour with alpha fixed at 1, throwing for types other than
 * ambient and directional.
 */
#include "game/scene/rm/light.h"

#include <string>

#include "game/scene/rm/error.h"

namespace rm {

Light::Light(int type, float r, float g, float b) : type_(type), color_{r, g, b, 1} {
  if (type != kLightAmbient && type != kLightDirectional) {
    throw Error("CreateLightRGB: light type " + std::to_string(type) +
                " is not supported (0 ambient, 3 directional)");
  }
}

}  // namespace rm
