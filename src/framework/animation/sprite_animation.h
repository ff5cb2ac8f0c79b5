#pragma once
// SpriteAnimation: one named animation of a sprite sheet (a plain record of sheet data).
#include <string>
#include <vector>

#include "framework/animation/animated_sprite_message.h"
#include "platform/reflect/reflect.h"

struct SpriteAnimation {
  VLM_ENUM(RepeatStyle, Loop = 0, PingPong = 1, StayAtEnd = 2, DieAtEnd = 3, PlayAnimation = 4);
  VLM_ENUM(AnimationStyle, Simple = 0, Advanced = 1);

  /// One entry of an Advanced animation: which sheet sprite, for how many base frames.
  struct ComplexFrame {
    int sprite = 0;
    float lengthInFrames = 1;
  };

  std::string name;
  /// Started when this one ends under RepeatStyle::PlayAnimation.
  std::string nextAnimation;
  int frameFirst = 0;
  int frameLast = 0;
  RepeatStyle repeat = RepeatStyle::Loop;
  /// By-name message to the sprite's own object each time the end handling runs.
  std::string messageOnEnd;
  std::vector<AnimatedSpriteMessage> messages;
  AnimationStyle animationStyle = AnimationStyle::Simple;
  std::vector<ComplexFrame> complexFrames;
};
