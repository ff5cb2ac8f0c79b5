/*
 * Checks the reflection helpers against two small components registered below. The probe extends
 * the base, so the tests can tell what a type declares from what it inherits. They query types,
 * filter methods by signature, call methods by name and read or write single elements of vector
 * fields. Calls leave their trace in the made and baseCalls fields, which show which method ran.
 * Only what the registrations list can be found by name.
 */
#include "framework/util/reflection_extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/util/int_v3.h"
#include "framework/util/ranges.h"
#include "util_test_support.h"

// Components for the reflection helpers.
class UtilReflectBase : public Behaviour {
 public:
  int baseCalls = 0;
  void Inherited() { ++baseCalls; }
};
class UtilReflectProbe : public UtilReflectBase {
 public:
  std::vector<float> weights{1.5f, 2.5f};
  std::vector<int> counts{1, 2, 3};
  // Each of the Make variants and Named writes its own text here, which tells the tests which one
  // was called.
  std::string made;
  void Own() {}
  void TakeInt(int) {}
  void TakeFloat(float) {}
  // The co_return makes this a coroutine that finishes without waiting; it exists to give the
  // signature queries a method returning Task.
  Task Routine() { co_return; }
  void MakeIntV3() { made = "IntV3"; }
  void Make() { made = "plain"; }
  void Named(std::string s) { made = s; }
};
// Inherited is registered on the base alone, and the probe reaches it through its parent type.
// Listing it under the probe as well would break the Implements check that expects false.
VLM_REGISTER(UtilReflectBase, Behaviour).Method("Inherited", &UtilReflectBase::Inherited);
// "Make<IntV3>" is an ordinary method whose registered name carries the type argument. The generic
// call finds an instantiation by that name, so the spelling has to match the type's name.
VLM_REGISTER(UtilReflectProbe, UtilReflectBase)
    .Field("weights", &UtilReflectProbe::weights)
    .Field("counts", &UtilReflectProbe::counts)
    .Field("made", &UtilReflectProbe::made)
    .Method("Own", &UtilReflectProbe::Own)
    .Method("TakeInt", &UtilReflectProbe::TakeInt)
    .Method("TakeFloat", &UtilReflectProbe::TakeFloat)
    .Method("Routine", &UtilReflectProbe::Routine)
    .Method("Make<IntV3>", &UtilReflectProbe::MakeIntV3)
    .Method("Make", &UtilReflectProbe::Make)
    .Method("Named", &UtilReflectProbe::Named);

namespace {

using U = ReflectionExtensions;

class ReflectionExtensionsTest : public UtilTest {};

TEST_F(ReflectionExtensionsTest, TypeQueries) {
  const TypeInfo* probe = &TypeInfoOf<UtilReflectProbe>();
  const TypeInfo* base = &TypeInfoOf<UtilReflectBase>();
  EXPECT_TRUE(U::Implements(probe, "Own"));
  EXPECT_FALSE(U::Implements(probe, "Inherited"));  // declared by the base
  EXPECT_TRUE(U::Implements(base, "Inherited"));
  auto* instance = Make("P")->AddComponent<UtilReflectProbe>();
  EXPECT_TRUE(U::Implements(instance, "Own"));
  EXPECT_TRUE(U::IsAssignableTo(probe, base));
  EXPECT_TRUE(U::IsAssignableTo(probe, &TypeInfoOf<Behaviour>()));
  EXPECT_FALSE(U::IsAssignableTo(base, probe));

  // These are checked while compiling. An optional counts as its inner type, and bool and char are
  // not numeric although unsigned char is.
  static_assert(U::IsNumericType<int>() && U::IsNumericType<unsigned char>() &&
                U::IsNumericType<long long>() && U::IsNumericType<double>() &&
                U::IsNumericType<std::optional<float>>() && U::IsNumericType<uint16_t>());
  static_assert(!U::IsNumericType<bool>() && !U::IsNumericType<char>() &&
                !U::IsNumericType<std::optional<bool>>() && !U::IsNumericType<std::string>());
  // The same question at run time, asked through a type description instead of a template
  // argument.
  EXPECT_TRUE(U::IsNumericType(TypeDescOf<float>()));
  EXPECT_TRUE(U::IsNumericType(TypeDescOf<int>()));
  EXPECT_FALSE(U::IsNumericType(TypeDescOf<bool>()));
  EXPECT_FALSE(U::IsNumericType(TypeDescOf<std::vector<int>>()));
}

TEST_F(ReflectionExtensionsTest, MethodsBySignature) {
  const TypeInfo* probe = &TypeInfoOf<UtilReflectProbe>();
  // Collecting into a set makes the comparison independent of the order in which methods are
  // listed.
  auto names = [](const std::vector<const MethodInfo*>& ms) {
    std::set<std::string> s;
    for (auto* m : ms) s.insert(m->name);
    return s;
  };
  // Unlike Implements, this search includes methods of the base, hence Inherited in the result.
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Void, {})),
            (std::set<std::string>{"Own", "Make<IntV3>", "Make", "Inherited"}));
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Void, {ArgKind::Int})),
            (std::set<std::string>{"TakeInt"}));
  EXPECT_EQ(names(U::GetMethodsBySig(probe, MethodReturn::Task, {})),
            (std::set<std::string>{"Routine"}));
  // The function type in the template argument supplies both the return kind and the argument
  // kinds.
  EXPECT_EQ(names(U::GetDelegates<void(float)>(probe)), (std::set<std::string>{"TakeFloat"}));
  EXPECT_EQ(names(U::GetDelegates<void(std::string)>(probe)), (std::set<std::string>{"Named"}));
  EXPECT_EQ(names(U::GetDelegates<Task()>(probe)), (std::set<std::string>{"Routine"}));
}

TEST_F(ReflectionExtensionsTest, CallGenericMethodPrefersTheInstantiation) {
  auto* p = Make("P")->AddComponent<UtilReflectProbe>();
  // With IntV3 as type argument the method named "Make<IntV3>" is chosen. No such entry exists for
  // FloatRange, so the next call falls back to plain "Make".
  U::CallGenericMethod(p, "Make", {}, {&TypeInfoOf<IntV3>()});
  EXPECT_EQ(p->made, "IntV3");
  U::CallGenericMethod(p, "Make", {}, {&TypeInfoOf<FloatRange>()});
  EXPECT_EQ(p->made, "plain");
  U::CallGenericMethod(p, "Named", MessageArg("hi"), {});
  EXPECT_EQ(p->made, "hi");
  EXPECT_TRUE(U::CallGenericMethod(p, "Routine", {}, {}).valid());

  EXPECT_FALSE(U::CallGenericMethod(p, "Nope", {}, {}).valid());
  EXPECT_TRUE(log.Contains("Couldn't match method Nope on UtilReflectProbe", LogLevel::Error));
  // Clearing removes the error just checked, so that the zero count below speaks for the extension
  // form alone, which reports a failed match without logging.
  log.Clear();
  EXPECT_FALSE(
      U::CallGenericExtensionMethod(p, &TypeInfoOf<UtilReflectBase>(), "Nope", {}, {}).valid());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The method is looked up on the type given here, the base, but runs on p and raises its
  // counter.
  U::CallGenericExtensionMethod(p, &TypeInfoOf<UtilReflectBase>(), "Inherited", {}, {});
  EXPECT_EQ(p->baseCalls, 1);
}

TEST_F(ReflectionExtensionsTest, ArrayValuesByField) {
  auto* p = Make("P")->AddComponent<UtilReflectProbe>();
  const TypeInfo& t = TypeInfoOf<UtilReflectProbe>();
  const FieldInfo* weights = t.FindField("weights");
  const FieldInfo* counts = t.FindField("counts");
  EXPECT_FLOAT_EQ(U::GetArrayValue<float>(weights, p, 1), 2.5f);
  U::SetArrayValue(weights, p, 7, 0);  // an int converted to the element type
  EXPECT_EQ(p->weights, (std::vector<float>{7, 2.5f}));
  // Converting to the int element drops the fraction: 2.9 is stored as 2, not 3.
  U::SetArrayValue(counts, p, 2.9f, 2);
  EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 2}));
  EXPECT_THROW(U::SetArrayValue(counts, p, std::string("x"), 0), TypeConversionError);
  // Reading is stricter than writing: a float element is not handed out as an int, though
  // SetArrayValue converts between the two.
  EXPECT_THROW(U::GetArrayValue<int>(weights, p, 0), TypeConversionError);
  // A try block is used because the text is checked as well as the type. It must name the index,
  // 5, and the size, 2.
  try {
    U::GetArrayValue<float>(weights, p, 5);
    FAIL() << "no failure";
  } catch (const IndexError& e) {
    EXPECT_STREQ(e.what(), "5 is out of range of array of size 2");
  }
  // A negative index fails in the same way as one past the end.
  EXPECT_THROW(U::SetArrayValue(counts, p, 1, -1), IndexError);
}

}  // namespace
