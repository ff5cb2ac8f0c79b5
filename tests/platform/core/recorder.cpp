/*
 * Defines Recorder's coroutine and registers the class with its name field and receivers, so that
 * they can be reached by name.
 */
#include "platform/core/recorder.h"

#include "platform/reflect/reflect.h"

Task Recorder::Slow(int frames) {
  Recording::Add(tagName + ".Slow.begin");
  // With 0 frames both lines are written without a wait.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  Recording::Add(tagName + ".Slow.end");
}

VLM_REGISTER(Recorder, Behaviour)
    .Field("tagName", &Recorder::tagName)
    .Method("Ping", &Recorder::Ping)
    .Method("TakeInt", &Recorder::TakeInt)
    .Method("TakeFloat", &Recorder::TakeFloat)
    .Method("TakeString", &Recorder::TakeString)
    .Method("Slow", &Recorder::Slow);
