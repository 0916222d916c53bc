/*
 * Adds a spring force and damping to a particle before Particle::tick runs.
 */
#include "world/Spring.h"

#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"

void Spring::tick(double time, double dt) {
    // Adds to any force already present: k of 2 and 3 units above rest add -6.
    force = force + (position - restPoint) * -k;
    dampVelocity(velocity, damping * static_cast<float>(dt));
    Particle::tick(time, dt);
}

void Spring::addPropertiesTo(PropertyContainer* list) {
    Particle::addPropertiesTo(list);
    list->addVector(u"restPoint", 0, &restPoint);
    list->addChild(new PropertyFloat(u"k", 0, &k));
    list->addChild(new PropertyFloat(u"damping", 0, &damping));
}
