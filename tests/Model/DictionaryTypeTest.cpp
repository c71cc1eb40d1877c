/*
 * Pins down a dictionary that maps numeric keys to lists of boost::any slots, along with the typed
 * readers that turn a slot into a value or a default. The first cases use dictionaries that stand
 * alone and check growth, overwriting, copying and visiting order. The later ones place a
 * dictionary on a shared table, apply a write, and compare it with a plain dictionary given the
 * same write. That comparison goes through dump(), which renders the readable content as text, and
 * through sameContent(), while the count of unshared keys shows whether sharing was kept.
 */
#include "Model/DictionaryType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The numbers do not follow the names: ascending order is keyB 2, keyA 5, keyC 9, so visiting by
// key differs from the order in which the tests insert.
const DictionaryType::Key keyA = 5;
const DictionaryType::Key keyB = 2;
const DictionaryType::Key keyC = 9;

TEST(DictionaryType, NewDictionaryReadsEmpty)
{
    const DictionaryType dictionary;
    EXPECT_FALSE(dictionary.contains(keyA));
    EXPECT_EQ(dictionary.valueCount(keyA), 0u);
    // Reading an absent key gives an empty value and does not throw, and the typed reader turns
    // that into 0.
    EXPECT_TRUE(dictionary.get(keyA, 0).empty());
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 0)), 0);
}

TEST(DictionaryType, SettingASlotGrowsTheListWithEmptySlots)
{
    DictionaryType dictionary;
    // Writing slot 3 of an absent key makes a list of four, with slots 0 to 2 empty.
    dictionary.set(keyA, 3, 7);
    EXPECT_TRUE(dictionary.contains(keyA));
    EXPECT_EQ(dictionary.valueCount(keyA), 4u);
    for (unsigned slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(dictionary.get(keyA, slot).empty()) << slot;
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 3)), 7);
    // Slot 4 is one past the end; reading it gives an empty value, just like an unfilled slot, so
    // only valueCount tells them apart.
    EXPECT_TRUE(dictionary.get(keyA, 4).empty());
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 4)), 0);
}

TEST(DictionaryType, OverwritingKeepsTheListLength)
{
    DictionaryType dictionary;
    dictionary.set(keyA, 0, std::string("first"));
    dictionary.set(keyA, 0, std::string("second"));
    EXPECT_EQ(dictionary.valueCount(keyA), 1u);
    // With no slot given, get reads slot 0.
    EXPECT_EQ(anyCastStringOrEmpty(dictionary.get(keyA)), "second");

    dictionary.set(keyB, 2, 1);
    // Writing slot 0 after slot 2 keeps the length at 3 and leaves the 1 in slot 2 alone.
    dictionary.set(keyB, 0, 9);
    EXPECT_EQ(dictionary.valueCount(keyB), 3u) << "the list never shrinks";
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyB, 2)), 1);

    dictionary.set(keyB, 2, boost::any());
    EXPECT_TRUE(dictionary.get(keyB, 2).empty()) << "an empty value empties the slot";
    EXPECT_EQ(dictionary.valueCount(keyB), 3u);
}

// The stored type has to match the reader exactly: an int 1 is not true, true is not 1, and 2.5 is
// not cut to 2. A mismatch gives the default of the type asked for, so a caller cannot tell it
// from an absent value.
TEST(DictionaryType, TypedReadsNeverConvert)
{
    DictionaryType nested;
    nested.set(keyC, 0, 3);
    DictionaryType dictionary;
    dictionary.set(1, 0, 1);
    dictionary.set(2, 0, true);
    dictionary.set(3, 0, 2.5);
    dictionary.set(4, 0, std::string("text"));
    dictionary.set(5, 0, std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_PRESET"), 4));
    dictionary.set(6, 0, nested);
    dictionary.set(7, 0, DictionaryTypeList{nested, nested});
    // The literal is held as a character pointer, so the string reader returns empty text. Callers
    // must wrap text in std::string.
    dictionary.set(8, 0, "a C string is not a std::string");

    EXPECT_FALSE(anyCastBoolOrFalse(dictionary.get(1)));
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(2)), 0);
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(3)), 0);
    EXPECT_EQ(anyCastStringOrEmpty(dictionary.get(8)), "");

    EXPECT_EQ(anyCastIntOrZero(dictionary.get(1)), 1);
    EXPECT_TRUE(anyCastBoolOrFalse(dictionary.get(2)));
    EXPECT_EQ(anyCastStringOrEmpty(dictionary.get(4)), "text");
    EXPECT_EQ(anyCastStringIntPairOrEmpty(dictionary.get(5)),
              std::make_pair(std::string("ID_RESSTR_LISTS_IMAGETYPE_PRESET"), 4));
    EXPECT_EQ(anyCastStringIntPairOrEmpty(dictionary.get(4)), std::make_pair(std::string(), 0));
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(dictionary.get(6)).get(keyC)), 3);
    // A list of dictionaries does not pass for a dictionary, nor the other way round, even though
    // both entries of the list hold keyC.
    EXPECT_FALSE(anyCastDictionaryOrEmpty(dictionary.get(7)).contains(keyC));
    EXPECT_EQ(anyCastDictionaryListOrEmpty(dictionary.get(7)).size(), 2u);
    EXPECT_TRUE(anyCastDictionaryListOrEmpty(dictionary.get(6)).empty());
}

TEST(DictionaryType, CopiesAreDeepAndIndependent)
{
    DictionaryType colour;
    colour.set(keyC, 0, 10);
    DictionaryType original;
    original.set(keyA, 0, colour);
    original.set(keyB, 0, DictionaryTypeList{colour});

    DictionaryType copy = original;
    DictionaryType nested = anyCastDictionaryOrEmpty(copy.get(keyA));
    nested.set(keyC, 0, 99);
    // The readers handed out separate copies, so the change reaches the dictionary only when the
    // value is set again. The list below needs the same step.
    copy.set(keyA, 0, nested);
    DictionaryTypeList list = anyCastDictionaryListOrEmpty(copy.get(keyB));
    list.front().set(keyC, 0, 77);
    copy.set(keyB, 0, list);

    // The 99 and 77 written through the copy must not show in the original, either in the nested
    // dictionary or in the one inside the list.
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(original.get(keyA)).get(keyC)), 10);
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryListOrEmpty(original.get(keyB)).front().get(keyC)), 10);
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(copy.get(keyA)).get(keyC)), 99);

    DictionaryType assigned;
    assigned.set(keyC, 0, 1);
    assigned = original;
    EXPECT_FALSE(assigned.contains(keyC)) << "assignment replaces the whole content";
    EXPECT_TRUE(assigned.contains(keyA));
}

// A value that counts the copies made of it.
struct Counted
{
    // Copies share the counter through its address, so the int must outlive them all. Because a
    // copy constructor is declared, there is no move constructor, and even moving a Counted would
    // count as a copy. A count of 0 therefore means the holding boost::any changed hands without
    // touching the value.
    explicit Counted(int* copies) : copies(copies) {}
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    Counted& operator=(const Counted& other)
    {
        copies = other.copies;
        ++*copies;
        return *this;
    }
    int* copies;
};

// A value built for a slot (a page's widget list) is taken over; a value
// held elsewhere is copied.
TEST(DictionaryType, AValueBuiltForASlotIsMovedInAndAHeldOneCopied)
{
    int copies = 0;
    DictionaryType dictionary;
    boost::any built {Counted(&copies)};
    const boost::any held {Counted(&copies)};
    // Putting the two values into boost::any has already made copies, so the count starts again
    // before the writes under test.
    copies = 0;
    dictionary.set(keyA, 0, std::move(built));
    EXPECT_EQ(copies, 0) << "moved in";
    // held is const and cannot be moved from, so exactly one copy is expected; a second would
    // point to a needless temporary.
    dictionary.set(keyB, 0, held);
    EXPECT_EQ(copies, 1) << "copied";
    EXPECT_NE(boost::any_cast<Counted>(&dictionary.get(keyA)), nullptr);
    EXPECT_NE(boost::any_cast<Counted>(&held), nullptr) << "the held value stays";
}

TEST(DictionaryType, ForEachFirstValueVisitsKeysInAscendingOrder)
{
    DictionaryType dictionary;
    dictionary.set(keyA, 0, 50);
    dictionary.set(keyB, 0, 20);
    dictionary.set(keyC, 1, 91); // slot 0 stays empty

    std::vector<DictionaryType::Key> keys;
    std::vector<bool> emptyFirst;
    // Expected visits are 2, 5, 9. keyC is visited although only its slot 1 was written, and the
    // callback gets an empty value for it.
    dictionary.forEachFirstValue([&](DictionaryType::Key key, const boost::any& value) {
        keys.push_back(key);
        emptyFirst.push_back(value.empty());
    });
    EXPECT_EQ(keys, (std::vector<DictionaryType::Key>{keyB, keyA, keyC}));
    EXPECT_EQ(emptyFirst, (std::vector<bool>{false, false, true}));
}

// ---- Values shared through a table ----

DictionaryType colour(int red)
{
    // The red value goes in slot 0 of key 1, so two colours differ in just one nested int.
    DictionaryType value;
    value.set(1, 0, red);
    return value;
}

// keyB 2 -> "x", "y"; keyA 5 -> 1; keyC 9 -> colour 10.
DictionaryType defaults()
{
    DictionaryType values;
    values.set(keyA, 0, 1);
    values.set(keyB, 0, std::string("x"));
    values.set(keyB, 1, std::string("y"));
    values.set(keyC, 0, colour(10));
    return values;
}

// Everything a reader can see of the dictionary, as text.
std::string dump(const DictionaryType& dictionary)
{
    // Quotes, braces and "-" keep a string, a nested dictionary and an empty slot apart, so 1 and
    // "1" do not look alike. defaults() gives "2:'x','y', 5:1, 9:{1:10, }, ". A value of another
    // type shows just its type name, so two different values of such a type look the same.
    std::string out;
    dictionary.forEachFirstValue([&](DictionaryType::Key key, const boost::any&) {
        out += std::to_string(key) + ":";
        for (unsigned slot = 0; slot < dictionary.valueCount(key); ++slot) {
            const boost::any& value = dictionary.get(key, slot);
            if (const auto* nested = boost::any_cast<DictionaryType>(&value))
                out += "{" + dump(*nested) + "}";
            else if (const auto* text = boost::any_cast<std::string>(&value))
                out += "'" + *text + "'";
            else if (const auto* number = boost::any_cast<int>(&value))
                out += std::to_string(*number);
            else
                out += value.empty() ? "-" : value.type().name();
            out += ",";
        }
        out += " ";
    });
    return out;
}

struct SharedWrite
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool startsFull; // every table entry held; else empty on the table
    DictionaryType::Key key;
    unsigned slot;
    boost::any value;
    std::size_t unshared; // keys held apart from the table afterwards
};

class DictionaryTable : public ::testing::TestWithParam<SharedWrite>
{
};

// A dictionary on a table reads exactly like a plain one given the same
// writes; equal writes keep sharing, and no write reaches the table or a
// copy taken before it.
TEST_P(DictionaryTable, ReadsLikeAPlainDictionaryAfterTheWrite)
{
    const SharedWrite& write = GetParam();
    const DictionaryType table = DictionaryType::sharedTableOf(defaults());
    // A copy of the table starts with all its entries, while withTableOf starts with no keys but
    // can still share entries later. The plain dictionary has to begin with matching content, or
    // the comparison after the write means nothing.
    DictionaryType shared = write.startsFull ? table : DictionaryType::withTableOf(table);
    DictionaryType plain = write.startsFull ? defaults() : DictionaryType();
    // Taken before the write, so a write that changed shared storage in place would show up here.
    const DictionaryType copyBefore = shared;
    const std::string before = dump(plain);

    shared.set(write.key, write.slot, write.value);
    plain.set(write.key, write.slot, write.value);

    EXPECT_EQ(dump(shared), dump(plain));
    // Asked from both sides, because one dictionary is on a table and the other is not, and the
    // answer must not depend on which one is asked.
    EXPECT_TRUE(shared.sameContent(plain));
    EXPECT_TRUE(plain.sameContent(shared));
    EXPECT_EQ(shared.unsharedKeyCount(), write.unshared);
    // Holding a key of its own does not detach a dictionary from the table; the other keys can go
    // on sharing.
    EXPECT_TRUE(shared.sharesTableWith(table));
    EXPECT_EQ(dump(copyBefore), before) << "a copy taken before the write is untouched";
    EXPECT_EQ(dump(table), dump(defaults())) << "the table is never written";
}

// These are std::string objects because a bare literal would be stored as a character pointer and
// would not equal the table's text.
const std::string x = "x";
const std::string y = "y";
const std::string z = "z";

// One write touches one key, so the last number is 0 when that key's whole list equals the table's
// and 1 otherwise. Writing "x" alone to keyB gives a list of one against the table's two, and
// writing 1 to slot 1 of keyA gives an empty slot and a 1 against a single 1, so both are held
// apart. 1L differs from 1 by type.
INSTANTIATE_TEST_SUITE_P(
    Writes, DictionaryTable,
    ::testing::Values(SharedWrite {"EqualNumberKeepsSharing", true, keyA, 0, 1, 0},
                      SharedWrite {"OtherNumberIsOwn", true, keyA, 0, 2, 1},
                      SharedWrite {"OtherTypeIsOwn", true, keyA, 0, 1L, 1},
                      SharedWrite {"EqualSecondSlotKeepsSharing", true, keyB, 1, y, 0},
                      SharedWrite {"GrowingTheListIsOwn", true, keyB, 2, z, 1},
                      SharedWrite {"EqualNestedDictionaryKeepsSharing", true, keyC, 0, colour(10), 0},
                      SharedWrite {"OtherNestedDictionaryIsOwn", true, keyC, 0, colour(11), 1},
                      SharedWrite {"KeyOutsideTheTableIsOwn", true, 7, 0, 5, 1},
                      SharedWrite {"AbsentKeyJoinsTheTable", false, keyA, 0, 1, 0},
                      SharedWrite {"AbsentKeyAtALaterSlotIsOwn", false, keyA, 1, 1, 1},
                      SharedWrite {"ShorterListIsOwn", false, keyB, 0, x, 1},
                      SharedWrite {"EmptyValueIsOwn", false, keyA, 0, boost::any(), 1}),
    [](const ::testing::TestParamInfo<SharedWrite>& info) { return std::string(info.param.name); });

TEST(DictionaryType, RebuildingOntoATableKeepsTheContentAndHoldsOnlyTheDifferences)
{
    const DictionaryType table = DictionaryType::sharedTableOf(defaults());
    DictionaryType dictionary = defaults();
    // Changes keyA from 1 to 4 and adds key 3, so two keys differ from the table while 2 and 9 can
    // be shared. Visiting must merge them as 2, 3, 5, 9.
    dictionary.set(keyA, 0, 4);
    dictionary.set(3, 0, std::string("own"));
    const std::string before = dump(dictionary);

    dictionary.shareTableOf(table);
    EXPECT_EQ(dump(dictionary), before) << "own and shared keys are visited in one ascending order";
    EXPECT_EQ(dictionary.unsharedKeyCount(), 2u);
    EXPECT_TRUE(dictionary.sharesTableWith(table));
    // Two dictionaries without a table do not count as sharing one, and equal content, as in the
    // next line, is not enough either.
    EXPECT_FALSE(DictionaryType().sharesTableWith(DictionaryType()));
    EXPECT_FALSE(defaults().sharesTableWith(table));
}

TEST(DictionaryType, SameContentComparesHeldValues)
{
    DictionaryType list;
    list.set(keyA, 0, DictionaryTypeList {colour(1), colour(2)});
    DictionaryType otherList;
    otherList.set(keyA, 0, DictionaryTypeList {colour(1), colour(3)});
    DictionaryType unknown;
    unknown.set(keyA, 0, std::vector<int> {1});
    DictionaryType emptySlot;
    // Slot 0 is left empty on purpose, so the row that uses this checks that two empty slots count
    // as equal.
    emptySlot.set(keyA, 1, 1);
    const struct
    {
        DictionaryType a;
        DictionaryType b;
        bool same;
    } rows[] = {
        {defaults(), defaults(), true},
        {defaults(), DictionaryType::sharedTableOf(defaults()), true},
        {defaults(), DictionaryType(), false},
        {list, list, true},
        {list, otherList, false},
        {unknown, unknown, false}, // a type the dictionary cannot compare never counts as equal
        {emptySlot, emptySlot, true},
        {colour(1), colour(1), true},
        {colour(1), colour(2), false},
    };
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        // Both directions are checked, since the two sides may be stored differently, as in the
        // row that sets a plain dictionary against a shared table.
        EXPECT_EQ(rows[row].a.sameContent(rows[row].b), rows[row].same) << "row " << row;
        EXPECT_EQ(rows[row].b.sameContent(rows[row].a), rows[row].same) << "row " << row;
    }
}

} // namespace
