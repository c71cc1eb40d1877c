/*
 * Converts one project widget into a touch-panel widget with its look, text, binding and position.
 * exportWidget first settles the panel kind through panelTypeOf, then exportDesign picks the
 * design builder by the project's widget kind, and the binding and geometry follow. The builders
 * rely on the makers of ExportRules for colours, borders, shapes and fonts. panelTypeOf and
 * exportDesign switch over the same widget kinds, so a new kind needs a case in both. An
 * ExportError from a code table is not caught here and reaches the caller.
 */
#include "Export/Conversion/WidgetExport.h"

#include "Export/Conversion/BindingExport.h"
#include "Export/Conversion/ExportCodes.h"
#include "Export/Conversion/ExportRules.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/Designs/ZoneWidgetInfo.h"
#include "Model/WidgetInfo.h"

#include <optional>

namespace QZTExport {

namespace {

// How a button's On and Off faces are exported.
enum class Faces {
    Pressed,  // On darkened (the pressed look), Off = On unchanged
    OwnFaces, // On and Off unchanged
};

// The outline every button-like and panel design shares.
template <class Design, class Source>
void copyOutline(Design& design, const Source& source)
{
    // A template, so that it works for any pair of records with these members. Meter and slider
    // designs do not use it, because they carry a rounded-corner setting instead of a corner
    // radius.
    design.Border.reset(makeBorder(source.Border.get()));
    design.CornerRadius = source.CornerRadius;
    design.Gradation = gradientCode(source.getGradation());
}

// The design type is a parameter because the track-list button fills a PanelListPopDesign and the
// other buttons a PanelButtonDesign, both with the same members.
template <class Design>
std::unique_ptr<Design> buttonDesign(const BaseButtonWidgetInfo& button, Faces faces)
{
    auto design = std::make_unique<Design>();
    copyOutline(*design, button);
    design->Effect = effectCode(button.getEffect());
    // In this mode both faces come from the On background and the button's own Off background is
    // not read. The order matters: On gets the darkened copy and Off the plain one, so the button
    // rests in its normal colour and darkens when pressed.
    if (faces == Faces::Pressed) {
        design->On.reset(makePressedBackground(button.On.get()));
        design->Off.reset(makeBackground(button.On.get()));
    } else {
        design->On.reset(makeBackground(button.On.get()));
        design->Off.reset(makeBackground(button.Off.get()));
    }
    design->ShapeOption.reset(makeShapeOption(button.getShapeType(), button.getShapePolygonPoints()));
    return design;
}

std::unique_ptr<PanelButtonDesign> recallDesign(const RecallButtonWidgetInfo& recall)
{
    auto design = buttonDesign<PanelButtonDesign>(recall, Faces::OwnFaces);
    // Only a stateful recall button shows two different faces. For the other modes the Off face
    // made above is replaced by the On face, so the button looks the same in both states.
    if (recall.getIndicatorMode() != "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL")
        design->Off.reset(makeBackground(recall.On.get()));
    return design;
}

std::unique_ptr<PanelText> buttonText(const BaseButtonWidgetInfo& button)
{
    // A button without a text record yields null, which exportDesign hands on to setText.
    if (!button.Text)
        return nullptr;
    const WidgetTextInfo& source = *button.Text;
    auto text = std::make_unique<PanelText>();
    // Visibility, wording and colour are all taken from the On side of the text; the touch-panel
    // text has a single set of them here.
    text->Enable = source.OnTextVisible;
    text->DisplayText = source.getOnText();
    text->Font.reset(makeFont(source.getFontDescription(), source.OnTextColor.get()));
    text->Alignment = alignmentCode(source.getVerticalAlignment(), source.getHorizontalAlignment());
    text->Direction = textDirectionCode(source.getDirection());
    return text;
}

// The text of an image, shape or value widget; the value widget shows no
// text of its own.
template <class Source>
std::unique_ptr<PanelText> panelText(const Source& source, std::optional<std::string> displayText)
{
    auto text = std::make_unique<PanelText>();
    text->Enable = source.TextVisible;
    // An absent text leaves DisplayText at its default, whereas an empty but present text is still
    // assigned. The value widget passes nothing, image and shape widgets their own text.
    if (displayText)
        text->DisplayText = *displayText;
    text->Font.reset(makeFont(source.getFontDescription(), source.TextColor.get()));
    text->Alignment = alignmentCode(source.getVerticalAlignment(), source.getHorizontalAlignment());
    text->Direction = textDirectionCode(source.getDirection());
    return text;
}

// Serves image and shape widgets alike, since both become rectangles on the panel.
std::unique_ptr<PanelRectangleDesign> rectangleDesign(const ImageWidgetInfo& image)
{
    auto design = std::make_unique<PanelRectangleDesign>();
    copyOutline(*design, image);
    design->Effect = effectCode(image.getEffect());
    design->Background.reset(makeBackground(image.BackgroundColor.get()));
    design->ShapeOption.reset(makeShapeOption(image.getShapeType(), image.getShapePolygonPoints()));
    return design;
}

// Built like rectangleDesign, but without an effect code.
std::unique_ptr<PanelLabelDesign> labelDesign(const ValueWidgetInfo& value)
{
    auto design = std::make_unique<PanelLabelDesign>();
    copyOutline(*design, value);
    design->Background.reset(makeBackground(value.BackgroundColor.get()));
    design->ShapeOption.reset(makeShapeOption(value.getShapeType(), value.getShapePolygonPoints()));
    return design;
}

std::unique_ptr<PanelPlayInformationDesign> playInformationDesign(const PlayInfoWidgetInfo& playInfo)
{
    auto design = std::make_unique<PanelPlayInformationDesign>();
    copyOutline(*design, playInfo);
    design->Background.reset(makeBackground(playInfo.Background.get()));
    return design;
}

std::unique_ptr<PanelText> playInformationText(const PlayInfoWidgetInfo& playInfo)
{
    // Only font and colour come from the project; visibility, alignment and direction keep the
    // defaults of PanelText.
    auto text = std::make_unique<PanelText>();
    text->Font.reset(makeFont(playInfo.getFontDescription(), playInfo.TextColor.get()));
    return text;
}

std::unique_ptr<PanelTransportationDesign> transportationDesign(const TransportControlsWidgetInfo& transport)
{
    auto design = std::make_unique<PanelTransportationDesign>();
    copyOutline(*design, transport);
    design->Background.reset(makeBackground(transport.Background.get()));
    // Buttons is a single colour for the transport keys; if it is missing, the keys get 0, 0, 0,
    // 255.
    design->Key->Color.reset(makeColor(transport.Buttons.get()));
    return design;
}

std::unique_ptr<PanelMeterDesign> meterDesign(const MeterWidgetInfo& meter)
{
    auto design = std::make_unique<PanelMeterDesign>();
    design->Border.reset(makeBorder(meter.Border.get()));
    design->Gradation = gradientCode(meter.getGradation());
    design->Direction = directionCode(meter.getDirection());
    design->RoundedCorner = meter.RoundedCorners;
    // The lit and unlit colours and the colour style are gathered in the slit record, not in the
    // design itself.
    design->Slit.reset(makeMeterSlit(meter));
    design->MeterGuideLine.reset(makeMeterGuideLine(meter.Scale.get()));
    return design;
}

std::unique_ptr<PanelSliderDesign> sliderDesign(const SliderWidgetInfo& slider)
{
    auto design = std::make_unique<PanelSliderDesign>();
    design->Border.reset(makeBorder(slider.Border.get()));
    design->Gradation = gradientCode(slider.getGradation());
    design->Tooltip = slider.KnobTooltip;
    design->Direction = directionCode(slider.getDirection());
    design->RoundedCorner = slider.RoundedCorners;
    // The project's knob settings are split over two records: the slit takes the knob image, the
    // knob record the width and style.
    design->Slit.reset(makeSliderSlit(slider));
    design->Knob.reset(makeKnob(slider));
    design->SliderGuideLine.reset(makeSliderGuideLine(slider.Scale.get()));
    return design;
}

// From the look of zone 1 (lit) and zone 0 (unlit). An indicator without a
// look for zone 1 keeps the default design.
std::unique_ptr<PanelIndicatorDesign> indicatorDesign(const IndicatorWidgetInfo& indicator)
{
    auto design = std::make_unique<PanelIndicatorDesign>();
    // Zone 1 decides outline, effect and shape for both states. Zone 0 contributes nothing but the
    // unlit colour, so differences in its border or shape do not reach the panel.
    const ZoneWidgetInfo* lit = indicator.findZoneWidgetOfZone(1);
    if (!lit)
        return design;
    copyOutline(*design, *lit);
    design->Effect = effectCode(lit->getEffect());
    design->ShapeOption.reset(makeShapeOption(lit->getShapeType(), lit->getShapePolygonPoints()));
    // A lit zone without a background, or with one that has no colour, gives 0, 0, 0, 255.
    design->On->Color.reset(makeColor(lit->Background ? lit->Background->Color.get() : nullptr));
    // Without a look for zone 0 the Off colour stays at the default of the design.
    if (const ZoneWidgetInfo* unlit = indicator.findZoneWidgetOfZone(0))
        design->Off->Color.reset(makeColor(unlit->Background ? unlit->Background->Color.get() : nullptr));
    return design;
}

// The panel kind of a project widget, or nothing when it is not exported.
std::optional<std::int32_t> panelTypeOf(const WidgetInfo& widget, const IExportQueries& queries)
{
    // Most kinds map one to one. Shape and image share the rectangle, and a recall button needs
    // the device queries to choose among three panel kinds. Kinds not listed give nothing, which
    // makes exportWidget return null.
    switch (widget.WidgetType) {
    case WIDGETTYPE_ONOFFBUTTON: return PANELWIDGET_ONOFFBUTTON;
    case WIDGETTYPE_PAGECONTROLBUTTON: return PANELWIDGET_PAGECONTROLBUTTON;
    case WIDGETTYPE_RECALLBUTTON: return recallWidgetType(widget, queries);
    case WIDGETTYPE_SLIDER: return PANELWIDGET_SLIDER;
    case WIDGETTYPE_METER: return PANELWIDGET_METER;
    case WIDGETTYPE_SHAPE: return PANELWIDGET_RECTANGLE;
    case WIDGETTYPE_INDICATOR: return PANELWIDGET_INDICATOR;
    case WIDGETTYPE_DIRECTPLAYBUTTON: return PANELWIDGET_DIRECTPLAYBUTTON;
    case WIDGETTYPE_INCDECBUTTON: return PANELWIDGET_INCDECBUTTON;
    case WIDGETTYPE_IMAGE: return PANELWIDGET_RECTANGLE;
    case WIDGETTYPE_VALUE: return PANELWIDGET_LABEL;
    case WIDGETTYPE_PLAYINFO: return PANELWIDGET_PLAYINFORMATION;
    case WIDGETTYPE_TRANSPORT: return PANELWIDGET_TRANSPORTATION;
    case WIDGETTYPE_TRACKLISTBUTTON: return PANELWIDGET_LISTPOP;
    default: return std::nullopt;
    }
}

// Converts the design of the widget's own kind, when the widget holds it,
// with the text that goes with it.
void exportDesign(const WidgetInfo& widget, PanelWidget& panel)
{
    // Switches on the project's kind and not on the panel kind, because the latter no longer tells
    // a shape from an image. If the widget holds no design of the expected type, no setter is
    // called and the panel keeps what its constructor gave it.
    switch (widget.WidgetType) {
    case WIDGETTYPE_ONOFFBUTTON:
        if (const auto* button = widget.design<OnOffButtonWidgetInfo>()) {
            panel.setButtonDesign(buttonDesign<PanelButtonDesign>(*button, Faces::OwnFaces));
            panel.setText(buttonText(*button));
        }
        break;
    case WIDGETTYPE_PAGECONTROLBUTTON:
    case WIDGETTYPE_DIRECTPLAYBUTTON:
    case WIDGETTYPE_INCDECBUTTON:
        // These three kinds need only what the common button base offers, so one cast to the base
        // covers them. A null design gives a null result and is skipped.
        if (const auto* button = dynamic_cast<const BaseButtonWidgetInfo*>(widget.design())) {
            panel.setButtonDesign(buttonDesign<PanelButtonDesign>(*button, Faces::Pressed));
            panel.setText(buttonText(*button));
        }
        break;
    case WIDGETTYPE_RECALLBUTTON:
        if (const auto* recall = widget.design<RecallButtonWidgetInfo>()) {
            panel.setButtonDesign(recallDesign(*recall));
            panel.setText(buttonText(*recall));
        }
        break;
    case WIDGETTYPE_TRACKLISTBUTTON:
        if (const auto* trackList = widget.design<TrackListButtonWidgetInfo>()) {
            // The track-list button looks like the other pressed buttons but has its own design
            // slot on the panel widget, hence the separate case.
            panel.setListPopDesign(buttonDesign<PanelListPopDesign>(*trackList, Faces::Pressed));
            panel.setText(buttonText(*trackList));
        }
        break;
    case WIDGETTYPE_SLIDER:
        if (const auto* slider = widget.design<SliderWidgetInfo>())
            panel.setSliderDesign(sliderDesign(*slider));
        break;
    case WIDGETTYPE_METER:
        if (const auto* meter = widget.design<MeterWidgetInfo>())
            panel.setMeterDesign(meterDesign(*meter));
        break;
    case WIDGETTYPE_SHAPE:
    case WIDGETTYPE_IMAGE:
        // The cast accepts ImageWidgetInfo and classes derived from it, so one branch can handle
        // both kinds.
        if (const auto* image = dynamic_cast<const ImageWidgetInfo*>(widget.design())) {
            panel.setRectangleDesign(rectangleDesign(*image));
            panel.setText(panelText(*image, image->getText()));
        }
        break;
    case WIDGETTYPE_INDICATOR:
        if (const auto* indicator = widget.design<IndicatorWidgetInfo>())
            panel.setIndicatorDesign(indicatorDesign(*indicator));
        break;
    case WIDGETTYPE_VALUE:
        if (const auto* value = widget.design<ValueWidgetInfo>()) {
            panel.setLabelDesign(labelDesign(*value));
            // Passes no display text, since the label shows the parameter's value.
            panel.setText(panelText(*value, std::nullopt));
        }
        break;
    case WIDGETTYPE_PLAYINFO:
        if (const auto* playInfo = widget.design<PlayInfoWidgetInfo>()) {
            panel.setPlayInformationDesign(playInformationDesign(*playInfo));
            panel.setText(playInformationText(*playInfo));
        }
        break;
    case WIDGETTYPE_TRANSPORT:
        if (const auto* transport = widget.design<TransportControlsWidgetInfo>())
            panel.setTransportationDesign(transportationDesign(*transport));
        break;
    default:
        break;
    }
}

} // namespace

// Chooses among three panel kinds by the model and parameter name of the first slot. "Preset" on
// one of the three listed models gives the preset recall button, but on another model the plain
// recall button. "Preset Store" gives the store button whatever the model.
std::int32_t recallWidgetType(const WidgetInfo& widget, const IExportQueries& queries)
{
    std::string model;
    std::string name;
    if (widget.Parameter) {
        const WidgetParamInfoPerParam& slot = widget.Parameter->slot(0);
        // Device id 0 means that no device is assigned, so the queries are not asked. Model and
        // name then stay empty, and an empty name ends as the plain recall button, as does a
        // widget without a parameter record.
        if (slot.DeviceId != 0)
            model = queries.deviceModelText(slot.DeviceId);
        if (!model.empty() && !slot.ParameterId.empty())
            name = queries.parameterName(model, slot.ParameterId);
    }
    if ((model == "QRV3" || model == "QRV5-D" || model == "QJW7-D") && name == "Preset")
        return PANELWIDGET_PRESETRECALLBUTTON;
    return name != "Preset Store" ? PANELWIDGET_RECALLBUTTON : PANELWIDGET_PRESETSTOREBUTTON;
}

std::unique_ptr<PanelWidget> exportWidget(const WidgetInfo& widget, const IExportQueries& queries)
{
    // Settled before anything is built, because the kind goes into the panel's constructor and
    // into exportBinding.
    const std::optional<std::int32_t> type = panelTypeOf(widget, queries);
    if (!type)
        return nullptr;
    auto panel = std::make_unique<PanelWidget>(*type);
    exportDesign(widget, *panel);
    // Rectangles are pure decoration and get no binding. For the other kinds exportBinding is
    // called even when the widget has no parameter record.
    if (*type != PANELWIDGET_RECTANGLE)
        panel->setParameter(exportBinding(*type, widget, queries));
    // Position and size are copied without scaling, also for a portrait controller whose exported
    // page size is replaced by fixed values.
    panel->Height = widget.Height;
    panel->Width = widget.Width;
    panel->Top = widget.Top;
    panel->Left = widget.Left;
    panel->ZOrder = widget.ZOrder;
    return panel;
}

} // namespace QZTExport
