#pragma once
// A helicopter on a Rigidbody of its own object: lift (climb and descend), yaw, pitch (forward
// and back) and strafe, flown by velocity, as a game helicopter is rather than by rotor aero.
// With no lift input it holds the height it was let go at; it never climbs above its ceiling nor
// hovers below its floor, and the ground stops it as any body. While the rotor turns, the
// controller cancels the body's gravity, so a hover stays put; with the engine off the rotor
// runs down and the helicopter falls like any body.
//
// The body is kept level (yaw only), so collisions and guns stay predictable; the nose dip and
// bank of flight are visual angles (tiltPitch, tiltRoll), applied to an optional child.
#include "engine/core/engine.hpp"

namespace engine {

class Rigidbody;

class HelicopterController : public Component {
 public:
  // --- inputs, set by the helicopter canvas, an AI or the keys; each -1 .. 1 ---
  float lift = 0;    // climb (+) / descend (-); 0 holds the height
  float yaw = 0;     // turn right (+) / left (-)
  float pitch = 0;   // forward (+, nose down) / back (-)
  float strafe = 0;  // slide right (+) / left (-)
  bool engineOn = true;

  // --- tuning ---
  float maxForwardSpeed = 140;  // km/h
  float maxBackwardSpeed = 40;  // km/h
  float maxStrafeSpeed = 50;    // km/h
  float acceleration = 10;      // m/s², horizontal
  float maxClimbRate = 8;       // m/s
  float maxDescentRate = 6;     // m/s
  float verticalAcceleration = 12;  // m/s²
  float maxYawRate = 90;        // degrees per second
  float yawAcceleration = 270;  // degrees per second squared
  float ceilingHeight = 150;    // world height it cannot climb above
  float floorHeight = -kInfinity;  // world height it does not descend below (the ground stops it anyway)
  float maxTilt = 15;           // degrees of nose dip and bank at full input
  float tiltSpeed = 4;          // per second, how fast the tilt follows the input
  float rotorSpinUpTime = 3;    // seconds from still to full speed (and back with the engine off)
  float rotorFullSpeed = 1440;  // degrees per second at full speed
  float groundCheckDistance = 0.3f;  // below the object's origin (at the skids), what counts as landed

  // Optional models: the main rotor turns about its local up axis, the tail rotor about its
  // local right axis; their local rotations are the helicopter's to set.
  Ref<GameObject> mainRotor, tailRotor;
  // The body model that dips and banks with the tilt about its own origin.
  Ref<GameObject> tiltObject;

  // --- readings ---
  float speed() const;            // km/h, over the ground, whichever way
  float forwardSpeed() const;     // km/h along the heading (negative flying back)
  float verticalSpeed() const;    // m/s, positive climbing
  float altitude() const;         // world height of the object
  float holdAltitude() const { return hold_; }  // the height a hover holds
  bool isGrounded() const;        // standing on something
  float rotorSpeed() const { return rotor_ * rotorFullSpeed; }  // degrees per second
  float rotorFraction() const { return rotor_; }                 // 0 (still) .. 1 (full speed)
  float rotorAngle() const { return rotorAngle_; }               // degrees, 0 .. 360, for drawing
  float tiltPitch() const { return tiltPitch_; }  // degrees, positive nose down
  float tiltRoll() const { return tiltRoll_; }    // degrees, positive banked right

  void onEnable() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;

 private:
  struct Inputs {
    float lift, yaw, pitch, strafe;
  };
  Inputs inputs();  // checked and clamped
  Rigidbody* body();
  bool landed(const Rigidbody& rb) const;
  float expectedHeight_ = kInfinity;  // where this step's velocity puts it; a jump means a teleport
  float rotor_ = 0;
  float rotorAngle_ = 0;
  float hold_ = 0;
  float tiltPitch_ = 0, tiltRoll_ = 0;
  bool warned_ = false;
};

}  // namespace engine
