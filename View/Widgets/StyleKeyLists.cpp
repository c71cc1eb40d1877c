/*
 * Builds the lists of style keys from a few base groups. The base lists are written out, and the
 * common and button lists are joined from them, so a key added to a base group also reaches the
 * lists built on it. Each getter hands out a reference to its own constant static list, and
 * callers extend a copy through withGroups().
 */
#include "View/Widgets/StyleKeyLists.h"

#include "Model/PropertyKeys.h"

namespace StyleKeyLists {

namespace {

// Appends the lists in the order given, then the tail; duplicates are kept. The lists are passed
// by pointer, so they are not copied into the initializer list, and a null pointer is not allowed.
KeyList joined(std::initializer_list<const KeyList*> lists, const KeyList& tail = {})
{
    KeyList keys;
    for (const KeyList* list : lists)
        keys.insert(keys.end(), list->begin(), list->end());
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

} // namespace

// Takes the own keys by value, so the caller's list stays unchanged when an lvalue is passed and a
// temporary can be moved in. Nothing is removed: a key that is in both the own list and a group
// appears twice. With no groups, the own keys come back as they were.
KeyList withGroups(KeyList own, std::initializer_list<const KeyList*> groups)
{
    for (const KeyList* group : groups)
        own.insert(own.end(), group->begin(), group->end());
    return own;
}

const KeyList& labelStyleKeys()
{
    static const KeyList keys = {WIDGET_LABEL_FONT,       WIDGET_LABEL_VISIBLE,    WIDGET_LABEL_COLOR,
                                 WIDGET_LABEL_VALIGNMENT, WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION,
                                 WIDGET_LABEL_MARGIN};
    return keys;
}

const KeyList& valueLabelStyleKeys()
{
    static const KeyList keys = {WIDGET_VALUELABEL_FONT,       WIDGET_VALUELABEL_VISIBLE,
                                 WIDGET_VALUELABEL_COLOR,      WIDGET_VALUELABEL_VALIGNMENT,
                                 WIDGET_VALUELABEL_HALIGNMENT, WIDGET_VALUELABEL_POSITION,
                                 WIDGET_VALUELABEL_MARGIN};
    return keys;
}

const KeyList& scaleStyleKeys()
{
    static const KeyList keys = {WIDGET_SCALE_POSITION,         WIDGET_SCALE_WIDTH,
                                 WIDGET_SCALE_COLOR,            WIDGET_SCALE_VALUEVISIBLE,
                                 WIDGET_SCALE_VALUEFONTDESCRIPTION, WIDGET_SCALE_VALUEFONTCOLOR,
                                 WIDGET_SCALE_IMAGE,            WIDGET_SCALE_IMAGEVISIBLE,
                                 WIDGET_SCALE_QZTSLIDERTYPE,    WIDGET_SCALE_QZTMETERTYPE};
    return keys;
}

const KeyList& textStyleKeys()
{
    // The direction key belongs here despite its appearance prefix, so widgets that take the text
    // group get it too.
    static const KeyList keys = {WIDGET_TEXT_FONT,       WIDGET_TEXT_ONVISIBLE,   WIDGET_TEXT_ONCOLOR,
                                 WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT, WIDGET_APPEARANCE_DIRECTION_2};
    return keys;
}

const KeyList& outlineStyleKeys()
{
    // Only the on colour and on image are listed here; their off counterparts are added by
    // buttonStyleKeys(), so a shaped widget without an off state does not offer them.
    static const KeyList keys = {WIDGET_APPEARANCE_LOCKASPECTRATIO,
                                 WIDGET_APPEARANCE_SHAPE,
                                 WIDGET_APPEARANCE_SHAPEPOINTS,
                                 WIDGET_APPEARANCE_CORNERRADIUS,
                                 WIDGET_APPEARANCE_BORDERSTYLE,
                                 WIDGET_APPEARANCE_BORDERCOLOR,
                                 WIDGET_APPEARANCE_BORDERWIDTH,
                                 WIDGET_APPEARANCE_GRADIENTSTYLE,
                                 WIDGET_APPEARANCE_ONCOLOR,
                                 WIDGET_APPEARANCE_BUTTON_ONIMAGE,
                                 WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                                 WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                                 WIDGET_APPEARANCE_EFFECTTYPE};
    return keys;
}

const KeyList& commonStyleKeys()
{
    // The getters called here build their own statics first, so the pointers refer to finished
    // lists that last for the run. The result has 13 outline, 6 text and 7 label keys, 26 in
    // total.
    static const KeyList keys = joined({&outlineStyleKeys(), &textStyleKeys(), &labelStyleKeys()});
    return keys;
}

const KeyList& buttonStyleKeys()
{
    // Seven button keys follow the 26 common ones, which makes 33. The braces after the list of
    // pointers form the tail argument of joined().
    static const KeyList keys =
        joined({&commonStyleKeys()},
               {WIDGET_APPEARANCE_OFFCOLOR, WIDGET_APPEARANCE_BUTTON_OFFIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
                WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE, WIDGET_TEXT_OFFVISIBLE, WIDGET_TEXT_OFFCOLOR,
                WIDGET_BUTTONSTATE});
    return keys;
}

} // namespace StyleKeyLists
