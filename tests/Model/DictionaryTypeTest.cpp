#include "Model/DictionaryType.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const DictionaryType::Key keyA = 5;
const DictionaryType::Key keyB = 2;
const DictionaryType::Key keyC = 9;

TEST(DictionaryType, NewDictionaryReadsEmpty)
{
    const DictionaryType dictionary;
    EXPECT_FALSE(dictionary.contains(keyA));
    EXPECT_EQ(dictionary.valueCount(keyA), 0u);
    EXPECT_TRUE(dictionary.get(keyA, 0).empty());
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 0)), 0);
}

TEST(DictionaryType, SettingASlotGrowsTheListWithEmptySlots)
{
    DictionaryType dictionary;
    dictionary.set(keyA, 3, 7);
    EXPECT_TRUE(dictionary.contains(keyA));
    EXPECT_EQ(dictionary.valueCount(keyA), 4u);
    for (unsigned slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(dictionary.get(keyA, slot).empty()) << slot;
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 3)), 7);
    EXPECT_TRUE(dictionary.get(keyA, 4).empty());
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyA, 4)), 0);
}

TEST(DictionaryType, OverwritingKeepsTheListLength)
{
    DictionaryType dictionary;
    dictionary.set(keyA, 0, std::string("first"));
    dictionary.set(keyA, 0, std::string("second"));
    EXPECT_EQ(dictionary.valueCount(keyA), 1u);
    EXPECT_EQ(anyCastStringOrEmpty(dictionary.get(keyA)), "second");

    dictionary.set(keyB, 2, 1);
    dictionary.set(keyB, 0, 9);
    EXPECT_EQ(dictionary.valueCount(keyB), 3u) << "the list never shrinks";
    EXPECT_EQ(anyCastIntOrZero(dictionary.get(keyB, 2)), 1);

    dictionary.set(keyB, 2, boost::any());
    EXPECT_TRUE(dictionary.get(keyB, 2).empty()) << "an empty value empties the slot";
    EXPECT_EQ(dictionary.valueCount(keyB), 3u);
}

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
    copy.set(keyA, 0, nested);
    DictionaryTypeList list = anyCastDictionaryListOrEmpty(copy.get(keyB));
    list.front().set(keyC, 0, 77);
    copy.set(keyB, 0, list);

    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(original.get(keyA)).get(keyC)), 10);
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryListOrEmpty(original.get(keyB)).front().get(keyC)), 10);
    EXPECT_EQ(anyCastIntOrZero(anyCastDictionaryOrEmpty(copy.get(keyA)).get(keyC)), 99);

    DictionaryType assigned;
    assigned.set(keyC, 0, 1);
    assigned = original;
    EXPECT_FALSE(assigned.contains(keyC)) << "assignment replaces the whole content";
    EXPECT_TRUE(assigned.contains(keyA));
}

TEST(DictionaryType, ForEachFirstValueVisitsKeysInAscendingOrder)
{
    DictionaryType dictionary;
    dictionary.set(keyA, 0, 50);
    dictionary.set(keyB, 0, 20);
    dictionary.set(keyC, 1, 91); // slot 0 stays empty

    std::vector<DictionaryType::Key> keys;
    std::vector<bool> emptyFirst;
    dictionary.forEachFirstValue([&](DictionaryType::Key key, const boost::any& value) {
        keys.push_back(key);
        emptyFirst.push_back(value.empty());
    });
    EXPECT_EQ(keys, (std::vector<DictionaryType::Key>{keyB, keyA, keyC}));
    EXPECT_EQ(emptyFirst, (std::vector<bool>{false, false, true}));
}

} // namespace
