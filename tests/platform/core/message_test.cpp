/*
 * Checks how methods are called by name: to one object, up or down the hierarchy, with arguments,
 * as tasks and after a delay. The fixture builds a chain of Root, Child and Grand, each with a
 * Recorder whose methods log their calls, and tests compare the log with the expected receivers in
 * order. Several tests repeat a send and then change the components, because the object remembers
 * earlier sends and must not answer from stale data. Reshaper makes such changes from inside a
 * send. A last test covers Event, whose handlers may change the subscription list while it is
 * being raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/engine_fixture.h"
#include "platform/core/event.h"
#include "platform/core/recorder.h"
#include "platform/reflect/reflect.h"

namespace {
// A receiver of "Ping" that changes its own object when asked to.
class Reshaper : public Behaviour {
 public:
  std::function<void(Reshaper*)> onPing;
  void Ping() {
    Recording::Add("Reshaper.Ping");
    // The callback is moved into a local and the member emptied before the call, for two reasons:
    // it acts only once, and it may destroy this very object, so neither the running function nor
    // anything after it may depend on the member.
    if (auto f = std::exchange(onPing, nullptr)) f(this);
  }
};

}  // namespace

// Lookup by name goes through this registration; the string given here is what SendMessage has to
// match.
VLM_REGISTER(Reshaper, Behaviour).Method("Ping", &Reshaper::Ping);

namespace {

class MessageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = Add("Root", nullptr);
    child = Add("Child", root);
    grandchild = Add("Grand", child);
    // Adding the Recorders logged their Awake and OnEnable, so the log is emptied last and tests
    // begin with no lines.
    Recording::Clear();
  }
  GameObject* Add(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform());
    // tagName is the label in front of each logged method. Setting it per component tells apart
    // two Recorders on the same object.
    g->AddComponent<Recorder>()->tagName = name;
    return g;
  }
  GameObject *root = nullptr, *child = nullptr, *grandchild = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(MessageTest, SendReachesEveryReceiverOnTheObjectOnly) {
  // A second receiver on the same object: both are called in the order they were added, while Root
  // and Grand stay silent.
  child->AddComponent<Recorder>()->tagName = "Child2";
  Recording::Clear();
  child->SendMessage("Ping");
  EXPECT_EQ(Recording::lines(), (Lines{"Child.Ping", "Child2.Ping"}));
}

TEST_F(MessageTest, EachNameReachesItsOwnMethodWhateverWasSentBefore) {
  // "Ping" and "Slow" share a slot in the name cache; the same string is then changed in place.
  std::string name = "Ping";
  child->SendMessage(name);
  child->SendMessage("Slow", MessageArg(1));
  child->SendMessage(name);
  // The edit keeps the string's buffer and length, so a cache that compared only those would still
  // call Ping. The send that follows adds no line to the log.
  name[3] = 'h';  // "Pinh": no such method
  child->SendMessage(name);
  name = "TakeInt";
  child->SendMessage(name, MessageArg(3));
  EXPECT_EQ(Recording::lines(),
            (Lines{"Child.Ping", "Child.Slow.begin", "Child.Ping", "Child.TakeInt"}));
}

// The recorded pings, without the lifecycle hooks around them.
Lines Pings() {
  Lines out;
  // The length test comes first because size() - 5 is unsigned and would wrap for shorter lines.
  // "Child.Ping" has 10 characters, so the comparison starts at 5 and matches.
  for (const std::string& l : Recording::lines())
    if (l.size() > 5 && l.compare(l.size() - 5, 5, ".Ping") == 0) out.push_back(l);
  return out;
}

// Sends of one name again and again while the object's components change between them and
// while a receiver changes them in the middle of a send: each send reaches the components the
// object has at that moment, in order.
TEST_F(MessageTest, RepeatedSendsFollowTheComponentsAsTheyChange) {
  auto* first = child->GetComponent<Recorder>();
  // Sent twice so that the object has a remembered answer before its components change.
  child->SendMessage("Ping");
  child->SendMessage("Ping");
  auto* second = child->AddComponent<Recorder>();
  second->tagName = "Child2";
  child->SendMessage("Ping");
  // Removed at once and not at the end of the frame, because no frame is stepped before the next
  // send.
  Object::DestroyImmediate(first);
  child->SendMessage("Ping");
  child->SendMessage("Ping");
  EXPECT_EQ(Pings(), (Lines{"Child.Ping", "Child.Ping", "Child.Ping", "Child2.Ping", "Child2.Ping",
                            "Child2.Ping"}));
}

TEST_F(MessageTest, AReceiverThatChangesTheComponentsMidSendIsFollowed) {
  struct Case {
    const char* what;
    std::function<void(Reshaper*)> change;
    Lines during;  // the send in which the receiver acts
    Lines after;   // the next send
  };
  // Reshaper is added before the Recorder labelled Last, so each change happens while Last is
  // still waiting for its call. An added receiver is reached in the same send and a removed one is
  // skipped.
  const std::vector<Case> cases = {
      {"adds a receiver behind itself",
       [](Reshaper* r) { r->gameObject()->AddComponent<Recorder>()->tagName = "Added"; },
       {"Reshaper.Ping", "Last.Ping", "Added.Ping"},
       {"Reshaper.Ping", "Last.Ping", "Added.Ping"}},
      {"removes the receiver behind it",
       [](Reshaper* r) { Object::DestroyImmediate(r->gameObject()->GetComponent<Recorder>()); },
       {"Reshaper.Ping"},
       {"Reshaper.Ping"}},
      {"destroys its object",
       [](Reshaper* r) { Object::DestroyImmediate(r->gameObject()); },
       {"Reshaper.Ping"},
       {}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Shaped");
    Ref<GameObject> ref(go);
    auto* shaper = go->AddComponent<Reshaper>();
    go->AddComponent<Recorder>()->tagName = "Last";
    go->SendMessage("Ping");  // twice: the second send is the one the object remembers
    go->SendMessage("Ping");
    Recording::Clear();
    // Set only after the two warm-up sends; since the callback is used up by one Ping, the change
    // happens in the next send and not in the one after it.
    shaper->onPing = c.change;
    go->SendMessage("Ping");
    EXPECT_EQ(Pings(), c.during) << c.what;
    Recording::Clear();
    // The last case has destroyed the object by now, so it is reached through the handle and not
    // through go. With nothing left to send to, the expected list for that case is empty.
    if (GameObject* alive = ref.get()) alive->SendMessage("Ping");
    EXPECT_EQ(Pings(), c.after) << c.what;
    if (GameObject* alive = ref.get()) Object::DestroyImmediate(alive);
  }
}

// A repeated send is answered from what the object remembers of the last one: that must still
// reach receivers past the few whose methods it keeps, and start a task every time.
TEST_F(MessageTest, RepeatedSendsReachEveryReceiverAndStartEveryTask) {
  // With the fixture's own Recorder this makes five receivers, to go past the few that are
  // remembered.
  for (const char* name : {"B", "C", "D", "E"}) child->AddComponent<Recorder>()->tagName = name;
  Recording::Clear();
  for (int i = 0; i < 3; ++i) child->SendMessage("Ping");
  Lines five = {"Child.Ping", "B.Ping", "C.Ping", "D.Ping", "E.Ping"};
  Lines expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), five.begin(), five.end());
  EXPECT_EQ(Pings(), expected);

  // Each send must start a task of its own: three begins and, after one frame, three ends. Reusing
  // the first task would give one of each.
  for (int i = 0; i < 3; ++i) grandchild->SendMessage("Slow", MessageArg(1));
  Step();
  const Lines& all = Recording::lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Grand.Slow.begin"), 3);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Grand.Slow.end"), 3);
}

// Two names sent in turn are both remembered; each must follow the components on its own.
TEST_F(MessageTest, TwoNamesInTurnFollowTheComponentsAsTheyChange) {
  auto* first = child->GetComponent<Recorder>();
  auto both = [this] {
    child->SendMessage("Ping");
    child->SendMessage("TakeInt", MessageArg(1));
  };
  // Two rounds let both names be remembered before a component is added; the removal later comes
  // after a further round.
  both();
  both();
  child->AddComponent<Recorder>()->tagName = "Child2";
  Recording::Clear();
  both();
  Object::DestroyImmediate(first);
  both();
  Lines sent;
  for (const std::string& l : Recording::lines())
    if (l.find(".Ping") != std::string::npos || l.find(".TakeInt") != std::string::npos)
      sent.push_back(l);
  // The first four lines are the round with both Recorders, each name reaching Child and then
  // Child2. The last two are the round after Child's was destroyed.
  EXPECT_EQ(sent, (Lines{"Child.Ping", "Child2.Ping", "Child.TakeInt", "Child2.TakeInt",
                         "Child2.Ping", "Child2.TakeInt"}));
}

TEST_F(MessageTest, UpwardsAndBroadcastOrders) {
  grandchild->SendMessageUpwards("Ping");
  // The upward send begins with the sender's own object and then climbs to the root.
  EXPECT_EQ(Recording::lines(), (Lines{"Grand.Ping", "Child.Ping", "Root.Ping"}));
  Recording::Clear();
  Add("Sibling", root);
  Recording::Clear();
  root->BroadcastMessage("Ping");
  // Broadcasting goes depth first: Child's whole subtree is finished before Sibling gets its turn.
  EXPECT_EQ(Recording::lines(), (Lines{"Root.Ping", "Child.Ping", "Grand.Ping", "Sibling.Ping"}));
  Recording::Clear();
  child->SetActive(false);
  Recording::Clear();
  root->BroadcastMessage("Ping");
  // Grand is missing too, although it was not deactivated itself: an inactive object cuts off
  // everything below it.
  EXPECT_EQ(Recording::lines(), (Lines{"Root.Ping", "Sibling.Ping"}));
}

TEST_F(MessageTest, RequiredReceiverMissingLogsTheMethodName) {
  child->SendMessage("Nobody");
  EXPECT_TRUE(log.Contains("SendMessage Nobody has no receiver!", LogLevel::Error));
  log.Clear();
  child->SendMessage("Nobody", SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MessageTest, ArgumentsAreConvertedOrRefusedTable) {
  auto* r = child->GetComponent<Recorder>();
  child->SendMessage("TakeInt", MessageArg(7));
  EXPECT_EQ(r->lastInt, 7);
  child->SendMessage("TakeFloat", MessageArg(3));  // an int widens to float
  EXPECT_FLOAT_EQ(r->lastFloat, 3.0f);
  child->SendMessage("TakeString", MessageArg("hello"));
  EXPECT_EQ(r->lastString, "hello");
  child->SendMessage("Ping", MessageArg(5));  // a parameterless method ignores the argument
  EXPECT_EQ(Recording::lines().back(), "Child.Ping");
  log.Clear();
  child->SendMessage("TakeInt", MessageArg("not a number"));
  // A refused argument means the method is not called at all, so the 7 from the first send is
  // still there.
  EXPECT_EQ(r->lastInt, 7);
  EXPECT_TRUE(log.Contains("TakeInt", LogLevel::Error));
}

TEST_F(MessageTest, DisabledBehavioursReceiveInactiveObjectsDoNot) {
  auto* r = child->GetComponent<Recorder>();
  // Being disabled stops a behaviour's frame hooks but not messages sent by name; only the
  // object's being inactive does that.
  r->SetEnabled(false);
  child->SendMessage("Ping");
  EXPECT_EQ(Recording::lines().back(), "Child.Ping");
  Recording::Clear();
  child->SetActive(false);
  Recording::Clear();
  child->SendMessage("Ping", SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(Recording::lines().empty());
}

TEST_F(MessageTest, ATaskMethodCalledByNameStartsATask) {
  child->SendMessage("Slow", MessageArg(1));
  // The task runs up to its first wait inside SendMessage, so the begin line is there before any
  // frame; one step then brings it to its end.
  EXPECT_EQ(Recording::lines().back(), "Child.Slow.begin");
  Step();
  EXPECT_EQ(std::count(Recording::lines().begin(), Recording::lines().end(), "Child.Slow.end"), 1);
}

TEST_F(MessageTest, InvokeRunsAfterScaledDelayAndCanBeCancelled) {
  auto* r = child->GetComponent<Recorder>();
  r->Invoke("Ping", 0.5f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  // 29 default steps of about 1/60 s stay just under 0.5 s; the next one reaches it and makes the
  // call, once.
  Step(29);
  EXPECT_EQ(std::count(Recording::lines().begin(), Recording::lines().end(), "Child.Ping"), 0);
  Step(1);
  EXPECT_EQ(std::count(Recording::lines().begin(), Recording::lines().end(), "Child.Ping"), 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));
  r->Invoke("Ping", 0.1f);
  r->CancelInvoke("Ping");
  // 20 steps are about 0.33 s, well past the 0.1 s delay, so the unchanged count of 1 shows that
  // the call was really cancelled.
  Step(20);
  EXPECT_EQ(std::count(Recording::lines().begin(), Recording::lines().end(), "Child.Ping"), 1);
  r->Invoke("Missing", 0);
  Step();
  EXPECT_TRUE(log.Contains("Trying to Invoke method: Recorder.Missing couldn't be called.",
                           LogLevel::Error));
}

TEST(EventTest, RaiseUsesTheHandlerListAsItWasWhenItBegan) {
  Event<int> e;
  std::vector<std::string> calls;
  int second = 0;
  // The handler captures second by reference because that id is assigned only by the Subscribe
  // call further down; a copy would hold 0.
  int first = e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Unsubscribe(second);                               // still called in this raise
    e.Subscribe([&](int) { calls.push_back("late"); });  // not called in this raise
  });
  second = e.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  // Without this, first would run again and subscribe another late handler. Since second was
  // removed during the first raise, the next one reaches the single late handler only.
  e.Unsubscribe(first);
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
  Event<> empty;
  empty.Raise();  // no handlers: nothing happens
  EXPECT_TRUE(empty.empty());
}

}  // namespace
