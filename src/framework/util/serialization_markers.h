#pragma once
// Markers that steer how records are stored in the preferences store. They hold no data: a
// class carries one through TypeBuilder::Marker(X::kName), a field through the marker list of
// its registration, .Field("best", &Save::best,
// {SerializeIndividualFieldsToPrefsAttribute::kName}).

/// On a class: the whole record is one blob text under the record's key. On a field of a
/// serialisable type: that field is one blob text.
struct ScrambleWhenSerializingToPrefsAttribute {
  static constexpr const char* kName = "ScrambleWhenSerializingToPrefs";
};

/// On a field holding a record: the record is stored field by field under the field's key.
struct SerializeIndividualFieldsToPrefsAttribute {
  static constexpr const char* kName = "SerializeIndividualFieldsToPrefs";
};

/// On a field: not public, so the preferences writer and reader pass it by (the summaries and
/// the object-graph serialiser still see it).
struct NonPublicField {
  static constexpr const char* kName = "NonPublic";
};
