/*
 * Binds the data fields of SpriteAnimation, and of the ComplexFrame entries nested in it, to
 * string names for reflection; there is no playback logic here, and the strings are the same as
 * the C++ member names.
 */
#include "framework/animation/sprite_animation.h"

VLM_REGISTER(SpriteAnimation::ComplexFrame, void)
    .Field("sprite", &SpriteAnimation::ComplexFrame::sprite)
    .Field("lengthInFrames", &SpriteAnimation::ComplexFrame::lengthInFrames);

VLM_REGISTER(SpriteAnimation, void)
    .Field("name", &SpriteAnimation::name)
    .Field("nextAnimation", &SpriteAnimation::nextAnimation)
    .Field("frameFirst", &SpriteAnimation::frameFirst)
    .Field("frameLast", &SpriteAnimation::frameLast)
    .Field("repeat", &SpriteAnimation::repeat)
    .Field("messageOnEnd", &SpriteAnimation::messageOnEnd)
    .Field("messages", &SpriteAnimation::messages)
    .Field("animationStyle", &SpriteAnimation::animationStyle)
    .Field("complexFrames", &SpriteAnimation::complexFrames);
