#pragma once

#include "Export/Panel/EPanelWidgetType.h"
#include "Export/Panel/PanelAlbumArtDesign.h"
#include "Export/Panel/PanelButtonDesign.h"
#include "Export/Panel/PanelIndicatorDesign.h"
#include "Export/Panel/PanelLabelDesign.h"
#include "Export/Panel/PanelListPopDesign.h"
#include "Export/Panel/PanelMeterDesign.h"
#include "Export/Panel/PanelParameter.h"
#include "Export/Panel/PanelPdfDesign.h"
#include "Export/Panel/PanelPlayInformationDesign.h"
#include "Export/Panel/PanelRectangleDesign.h"
#include "Export/Panel/PanelSjInputDesign.h"
#include "Export/Panel/PanelSliderDesign.h"
#include "Export/Panel/PanelText.h"
#include "Export/Panel/PanelTransportationDesign.h"
#include "Export/Panel/PanelVellmarDesign.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>

namespace QZTExport {

// One widget of a touch-panel page: its kind (EPanelWidgetType), geometry,
// the design of its kind, its text and its device binding.
//
// A widget holds one slot per design record; the kind selects the slot that
// is used (designSlotOf). The writer writes every filled slot, in slot order;
// the reader fills the slot of the kind read from WidgetType before any
// child, and ignores Design for a kind outside 0..20.
class PanelWidget : public SchemaRecord<PanelWidget>
{
public:
    // Kind -1, every slot empty (the reader's start).
    PanelWidget() = default;
    // The kind with its default design and, but for kinds 7 and 16, a default
    // binding; a kind outside 0..20 gets neither. No text.
    explicit PanelWidget(std::int32_t widgetType);

    std::int32_t WidgetType = -1;
    std::int32_t Height = 0;
    std::int32_t Width = 0;
    std::int32_t Top = 0;
    std::int32_t Left = 0;
    std::int32_t ZOrder = 0;
    Owned<PanelButtonDesign> ButtonDesign;
    Owned<PanelSjInputDesign> SjInputDesign;
    Owned<PanelListPopDesign> ListPopDesign;
    Owned<PanelSliderDesign> SliderDesign;
    Owned<PanelMeterDesign> MeterDesign;
    Owned<PanelIndicatorDesign> IndicatorDesign;
    Owned<PanelRectangleDesign> RectangleDesign;
    Owned<PanelLabelDesign> LabelDesign;
    Owned<PanelVellmarDesign> VellmarDesign;
    Owned<PanelTransportationDesign> TransportationDesign;
    Owned<PanelPlayInformationDesign> PlayInformationDesign;
    Owned<PanelAlbumArtDesign> AlbumArtDesign;
    Owned<PanelPdfDesign> PdfDesign;
    Owned<PanelText> Text;
    Owned<PanelParameter> Parameter;

    // Each setter destroys the record held and takes the new one (null
    // empties the slot).
    void setButtonDesign(std::unique_ptr<PanelButtonDesign> design) { ButtonDesign.reset(std::move(design)); }
    void setSjInputDesign(std::unique_ptr<PanelSjInputDesign> design) { SjInputDesign.reset(std::move(design)); }
    void setListPopDesign(std::unique_ptr<PanelListPopDesign> design) { ListPopDesign.reset(std::move(design)); }
    void setSliderDesign(std::unique_ptr<PanelSliderDesign> design) { SliderDesign.reset(std::move(design)); }
    void setMeterDesign(std::unique_ptr<PanelMeterDesign> design) { MeterDesign.reset(std::move(design)); }
    void setIndicatorDesign(std::unique_ptr<PanelIndicatorDesign> design) { IndicatorDesign.reset(std::move(design)); }
    void setRectangleDesign(std::unique_ptr<PanelRectangleDesign> design) { RectangleDesign.reset(std::move(design)); }
    void setLabelDesign(std::unique_ptr<PanelLabelDesign> design) { LabelDesign.reset(std::move(design)); }
    void setVellmarDesign(std::unique_ptr<PanelVellmarDesign> design) { VellmarDesign.reset(std::move(design)); }
    void setTransportationDesign(std::unique_ptr<PanelTransportationDesign> design)
    {
        TransportationDesign.reset(std::move(design));
    }
    void setPlayInformationDesign(std::unique_ptr<PanelPlayInformationDesign> design)
    {
        PlayInformationDesign.reset(std::move(design));
    }
    void setAlbumArtDesign(std::unique_ptr<PanelAlbumArtDesign> design) { AlbumArtDesign.reset(std::move(design)); }
    void setPdfDesign(std::unique_ptr<PanelPdfDesign> design) { PdfDesign.reset(std::move(design)); }
    void setText(std::unique_ptr<PanelText> text) { Text.reset(std::move(text)); }
    void setParameter(std::unique_ptr<PanelParameter> parameter) { Parameter.reset(std::move(parameter)); }

    // Forgets the binding when it names the device: kinds 0 to 4, 10, 19 and
    // 20 also become kind 0; kinds 6, 8, 9, 11 to 15, 17 and 18 keep their
    // kind; kinds 5, 7, 16 and others stay unchanged.
    void clearParameterOfDevice(std::uint32_t deviceId);

    // Calls `visit` with the member pointer of the design slot that goes
    // with a kind; false, with no call, for a kind without one.
    template <class Visit>
    static bool forDesignSlotOf(std::int32_t widgetType, Visit&& visit);

    // A copy of the geometry, kind, text, binding and the design of the kind
    // (no other filled slot).
    std::unique_ptr<PanelWidget> clone() const;

    // Attributes WidgetType, Height, Width, Top, Left, ZOrder; one Design per
    // filled slot in slot order; Parameter; Text.
    void writeWidget(Tree& node) const { write(node); }

    static const XmlSchema<PanelWidget>& schema();
};

template <class Visit>
bool PanelWidget::forDesignSlotOf(std::int32_t widgetType, Visit&& visit)
{
    switch (widgetType) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 10: case 19: case 20:
        visit(&PanelWidget::ButtonDesign);
        return true;
    case 6:
        visit(&PanelWidget::SliderDesign);
        return true;
    case 7:
        visit(&PanelWidget::RectangleDesign);
        return true;
    case 8:
        visit(&PanelWidget::LabelDesign);
        return true;
    case 9:
        visit(&PanelWidget::VellmarDesign);
        return true;
    case 11:
        visit(&PanelWidget::SjInputDesign);
        return true;
    case 12:
        visit(&PanelWidget::TransportationDesign);
        return true;
    case 13:
        visit(&PanelWidget::PlayInformationDesign);
        return true;
    case 14:
        visit(&PanelWidget::AlbumArtDesign);
        return true;
    case 15:
        visit(&PanelWidget::ListPopDesign);
        return true;
    case 16:
        visit(&PanelWidget::PdfDesign);
        return true;
    case 17:
        visit(&PanelWidget::MeterDesign);
        return true;
    case 18:
        visit(&PanelWidget::IndicatorDesign);
        return true;
    default:
        return false;
    }
}

} // namespace QZTExport
