// The style file of the master style: the scrambled XML form of the styles
// and of the project images they use.
#include "View/Utility/Styles/MasterStyle.h"

#include "Controller/ControllerFacade.h"
#include "Model/Container/ProjectUsage.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/FileScrambler.h"
#include "Model/ImageInfoRef.h"
#include "Model/MasterStyleFileRoot.h"
#include "Model/SafeFileWriter.h"
#include "Model/XmlText.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Text/StringConversions.h"
#include "Pictures/PictureLimits.h"

#include <QByteArray>
#include <QImage>

#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace {

// Gives nullopt when the size can't be read, the file is over the limit, it won't open or fewer
// bytes arrive than the size promised. The limit is tested before the buffer is allocated, so an
// oversized file costs no memory. An empty file is not a failure here: it gives an empty vector.
std::optional<std::vector<unsigned char>> readWholeFile(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MasterStyle::maximumStyleFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

// The document's first element, or null.
const BaseXML::Tree* firstElement(const BaseXML::Tree& document)
{
    // Comments and attributes sit in the tree as ordinary children under reserved keys, so a
    // comment ahead of the root element must be stepped over. The result points into the document,
    // which has to outlive it.
    for (const auto& child : document) {
        if (child.first != "<xmlcomment>" && child.first != BaseXML::attributeKey)
            return &child.second;
    }
    return nullptr;
}

// Every image of the file is a picture within the import limits, and no two
// share an id.
bool imagesAreAcceptable(const ImagesInfo& images)
{
    std::set<std::int32_t> ids;
    for (const auto& image : images.images) {
        // insert() reports false for an id already seen. Ids must be unique because the import
        // later keys its reference lists by them.
        if (!image || !ids.insert(image->ImageId).second)
            return false;
        PictureDecoder::Request request;
        request.bytes = QByteArray(reinterpret_cast<const char*>(image->rawData.data()),
                                   static_cast<int>(image->rawData.size()));
        // Decoded small by the picture decoder (the import waits for it in
        // a local event loop): enough to know the bytes are a picture,
        // without the memory of its declared size where the format allows.
        request.shownSize = QSize(64, 64);
        request.mode = Qt::KeepAspectRatio;
        // Other events can run during this wait, so the import asks the project for its image
        // total only after this check has finished.
        if (QZCFileImagesCacheWithScale::instance().answerNow(std::move(request)).check != Common::PictureCheck::Ok)
            return false;
    }
    return true;
}

} // namespace

bool MasterStyle::exportStyleFile(const std::string& path, ControllerFacade& facade, int formatVersion,
                                  const DictionaryTypeList& styles)
{
    try {
        MasterStyleFileRoot root;
        root.FileFormatVersion = formatVersion;
        root.Application = styleFileApplication;
        widgetsFromDictionaryList(styles, root.MasterStyle->Widgets.get());
        // The widgets must already be in the root here, because the predicate searches them: an
        // image is wanted only if at least one style refers to its id.
        auto used = facade.copyImages([&root](int imageId) {
            return !collectWidgetImageRefs(root.MasterStyle->Widgets.get(), imageId, false).empty();
        });
        if (!used)
            return false;
        for (auto& image : *used)
            root.Images->append(std::move(image));
        BaseXML::Tree document;
        root.write(document);
        const std::string text = writeXmlText(document);
        const std::vector<unsigned char> scrambled =
            scrambleFileData(std::vector<unsigned char>(text.begin(), text.end()));
        // The complete content is ready in memory before the target is touched, so an exception
        // while building the XML or scrambling it leaves the existing file as it was.
        return writeFileViaTemp(path, std::ios::binary | std::ios::trunc | std::ios::out, nullptr,
                                [&](const std::filesystem::path&, std::ofstream& stream) {
                                    stream.write(reinterpret_cast<const char*>(scrambled.data()),
                                                 static_cast<std::streamsize>(scrambled.size()));
                                    stream.close();
                                    return true;
                                });
    } catch (const std::exception&) {
        return false;
    }
}

// Works in two stages: reading, parsing and all the checks come first, and addImages is the first
// call that alters the project. A new check belongs before that call. Exceptions from parsing end
// as importFailed, like an unreadable file.
std::uint32_t MasterStyle::importStyleFile(const std::string& path, ControllerFacade& facade, int highestVersion,
                                           bool& tooNew, DictionaryTypeList& styles)
{
    tooNew = false;
    try {
        const auto stored = readWholeFile(path);
        if (!stored)
            return importFailed;
        const auto text = descrambleFileData(*stored);
        if (!text || text->empty())
            return importFailed;
        const BaseXML::Tree document = readXmlText(std::string(text->begin(), text->end()));
        const BaseXML::Tree* element = firstElement(document);
        if (!element)
            return importFailed;
        MasterStyleFileRoot root;
        root.read(*element);
        // Tested before the version, so that a file of another application is reported as a plain
        // failure and not as a style file that is too new.
        if (root.Application != styleFileApplication)
            return importFailed;
        if (root.FileFormatVersion > highestVersion) {
            tooNew = true;
            return importFailed;
        }
        if (!imagesAreAcceptable(*root.Images))
            return importFailed;
        // Reaching the limit exactly is already refused: with a limit of 100 and 60 in use, 40
        // more is too large and 39 passes.
        if (root.Images->totalDataSize + facade.getTotalImageSize() >= Common::projectImagesSizeLimit)
            return importImagesTooLarge;

        // The references of each old id are found before anything is
        // renumbered, so a reference moves once even when one image's new id
        // is another's old id.
        WidgetsInfo* widgets = root.MasterStyle->Widgets.get();
        // These pointers lead into the widgets owned by root, so the widgets must not be rebuilt
        // or released before the renumbering below is done.
        std::map<int, std::vector<ImageInfoRef*>> references;
        std::vector<std::unique_ptr<ImageInfo>> images;
        for (auto& image : root.Images->images) {
            references[image->ImageId] = collectWidgetImageRefs(widgets, image->ImageId, true);
            images.push_back(image->clone());
        }
        std::map<int, int> newIds;
        if (!facade.addImages(images, newIds))
            return importFailed;
        // With new ids 1 to 2 and 2 to 3, a reference to 1 stands only in the list of 1 and ends
        // as 2. Searching again after the first step would carry it on to 3.
        for (const auto& [oldId, newId] : newIds) {
            for (ImageInfoRef* reference : references[oldId])
                reference->ImageId = newId;
        }
        // Converted last, so that the dictionaries carry the project's new image ids.
        styles = widgetsToDictionaryList(0, widgets);
        return importSucceeded;
    } catch (const std::exception&) {
        return importFailed;
    }
}

void MasterStyle::installStyleFileHandlers(ControllerFacade& facade)
{
    // Both handlers hold the facade by reference and are handed to that same facade, so they must
    // not be called once it is gone.
    facade.setStyleFileHandlers(
        [&facade](const std::string& path, const DictionaryTypeList& styles) {
            return exportStyleFile(path, facade, styleFileFormatVersion, styles);
        },
        [&facade](const std::string& path, std::string& message, DictionaryTypeList& styles) {
            bool tooNew = false;
            // Filled in place of the caller's list, which is replaced only on success.
            DictionaryTypeList imported;
            const std::uint32_t result = importStyleFile(path, facade, styleFileFormatVersion, tooNew, imported);
            if (result == importSucceeded) {
                styles = std::move(imported);
                return true;
            }
            // A file that is too new also returns importFailed, so the flag has to be asked before
            // the result code.
            const char* id = tooNew ? "ID_RESSTR_MASTERSTYLE_MESSAGESTYLEFILETOONEW"
                : result == importImagesTooLarge ? "ID_RESSTR_MASTERSTYLE_MESSAGESTYLEFILEIMAGESTOOLARGE"
                                                 : "ID_RESSTR_MASTERSTYLE_MESSAGEFAILEDTOIMPORTSTYLEFILE";
            message = Common::toUtf8StdString(Common::tr(id));
            return false;
        });
}
