/*
 * Moves a point by force, damping, friction and a speed cap. tick cuts the frame time into short
 * steps and runs integrate on each with the same force. It then clears the force if bResetForce is
 * set, so a lasting force has to be applied again for the next tick.
 */
#include "world/Particle.h"

#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"

#include <cmath>

void Particle::tick(double time, double dt) {
    float remaining = static_cast<float>(dt);
    float t = static_cast<float>(time);
    // A dt of 0.1 runs steps of 0.04, 0.04 and 0.02, and the last subtraction takes remaining
    // below zero. A dt of 0 runs no step, but the force reset below still applies.
    while (remaining > 0) {
        const float step = remaining > MAX_STEP ? MAX_STEP : remaining;
        integrate(t, step);
        t += step;
        remaining -= MAX_STEP;
    }
    if (bResetForce) {
        force = V3();
    }
}

void Particle::dampVelocity(V3& velocity, float share) {
    const V3 loss = velocity * share;
    // A share above 1 would reverse the motion: a damping of 30 over 0.04 s is a share of 1.2, so
    // the velocity becomes zero instead.
    if (loss.squaredLength() > velocity.squaredLength()) {
        velocity = V3();
    } else {
        velocity = velocity - loss;
    }
}

void Particle::integrate(double, double dt) {
    const float step = static_cast<float>(dt);
    // A massless particle (an edited value) does not accelerate rather than fill with NaN.
    acceleration = mass != 0.0f ? force * (1.0f / mass) : V3();
    velocity = velocity + acceleration * step;
    if (vdamping > 0) {
        dampVelocity(velocity, step * vdamping);
    }
    const float speedSq = velocity.squaredLength();
    // A resting particle leaves here with position and oldPosition untouched, and normalize below
    // is not given a zero vector. The negated test also stops on NaN.
    if (!(speedSq > 0)) {
        return;
    }
    if (friction > 0) {
        const V3 slowdown = velocity.normalize() * -(friction * step);
        if (slowdown.squaredLength() > speedSq) {
            velocity = V3();
        } else {
            velocity = velocity + slowdown;
        }
    }
    if (speedSq > maxSpeed * maxSpeed) {
        velocity = velocity * (maxSpeed / std::sqrt(speedSq));
    }
    oldPosition = position;
    position = position + velocity * step;
}

void Particle::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addVector(u"position", 0, &position);
    list->addVector(u"oldPosition", 0, &oldPosition);
    list->addVector(u"velocity", 0, &velocity);
    list->addVector(u"acceleration", 0, &acceleration);
    list->addVector(u"force", 0, &force);
    list->addChild(new PropertyFloat(u"mass", 0, &mass));
    list->addChild(new PropertyFloat(u"friction", 0, &friction));
    list->addChild(new PropertyFloat(u"maxSpeed", 0, &maxSpeed));
    list->addChild(new PropertyFloat(u"vdamping", 0, &vdamping));
    list->addChild(new PropertyBool(u"bResetForce", 0, &bResetForce));
}
