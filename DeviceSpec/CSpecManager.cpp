/*
 * Loads a folder of model files and answers queries about the result. loadAll lists the files,
 * loadSpec turns each into a spec joined to the two tables of its category, and the spec is then
 * filed by file name and listed by its classify. A table that loads stays in a cache that loadAll
 * does not empty, so specs of one category share it through plain pointers.
 */
#include "DeviceSpec/CSpecManager.h"

#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/ErrorReport.h"

#include <boost/format.hpp>

#include <algorithm>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

namespace Device {

namespace {

const int kJsonFormat = 0;
const std::string kModelExtension = ".json";

// The file name without its extension when the extension (from the last
// dot) is exactly ".json"; nothing otherwise.
std::optional<std::string> modelNameOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    // Only the last dot counts: "X.v2.json" gives "X.v2", while "X.json.bak" has the ending ".bak"
    // and gives nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.compare(dot, std::string::npos, kModelExtension) != 0)
        return std::nullopt;
    return name.substr(0, dot);
}

template <typename Table>
const Table* loadTable(std::map<std::string, std::unique_ptr<Table>>& cache, const std::filesystem::path& file,
                       const std::string& category)
{
    const auto cached = cache.find(category);
    if (cached != cache.end())
        return cached->second.get();
    auto table = std::make_unique<Table>(file, kJsonFormat);
    if (!table->load())
        return nullptr;
    // Only a table that loaded is kept, so a failing one is read again for the next model of its
    // category. The map holds it by pointer, so the address returned stays valid as more
    // categories arrive.
    return cache.emplace(category, std::move(table)).first->second.get();
}

} // namespace

// m_extract is built before the maps, which are declared after it, so the CExtract constructor
// must not query the manager it is handed.
CSpecManager::CSpecManager(std::filesystem::path folder)
    : m_folder(std::move(folder))
    , m_extract(std::make_unique<CExtract>(*this))
{
}

// Defined here because destroying m_extract needs CExtract as a complete type, which the header
// only declares.
CSpecManager::~CSpecManager() = default;

std::filesystem::path CSpecManager::folderBeside(const std::filesystem::path& executableFolder)
{
    const std::filesystem::path folder = executableFolder / "device" / "spec";
    std::error_code error;
    return std::filesystem::exists(folder, error) ? folder : std::filesystem::path();
}

bool CSpecManager::loadAll()
{
    // Pointers that findSpec gave out earlier end here.
    m_specs.clear();
    m_classifyIndex.clear();
    bool listed = false;
    const std::vector<std::filesystem::path> files = modelFiles(listed);
    bool allLoaded = listed;
    for (const std::filesystem::path& file : files) {
        std::unique_ptr<CSpec> spec = loadSpec(file);
        if (!spec) {
            allLoaded = false;
            continue;
        }
        m_classifyIndex.emplace(spec->getClassify(), spec->getUiModelName());
        m_specs[*modelNameOf(file)] = std::move(spec);
    }
    m_extract->registerKeyFormats();
    return allLoaded;
}

CExtract* CSpecManager::getExtract() const
{
    return m_extract.get();
}

// The model files of the folder, sorted by file name.
std::vector<std::filesystem::path> CSpecManager::modelFiles(bool& listed) const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(m_folder, error);
    listed = !error;
    // A failing increment sets error, which ends the loop; the files found so far are kept and
    // still loaded, but loadAll then returns false.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code statusError;
        if (!entries->is_directory(statusError) && modelNameOf(entries->path()))
            files.push_back(entries->path());
    }
    listed = listed && !error;
    // Directory order is unspecified, and this order decides how models of the same classify
    // follow each other in the index.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    return files;
}

std::unique_ptr<CSpec> CSpecManager::loadSpec(const std::filesystem::path& file)
{
    auto spec = std::make_unique<CSpec>(file, kJsonFormat);
    if (!spec->load())
        return nullptr;
    const std::string category = spec->getCategory();
    // The category becomes part of two file paths, so it is checked before either is built.
    if (!CSpecific::isPlainFileName(category)) {
        reportError((boost::format("Invalid category ( %1% )") % category).str());
        return nullptr;
    }
    const CParamValueTable* values = loadValueTable(category);
    if (!values) {
        std::cout << "Failed to load table !!" << std::endl;
        return nullptr;
    }
    const CParamChannelTable* channels = loadChannelTable(category);
    if (!channels)
        return nullptr;
    spec->setValueTable(values);
    spec->setChannelTable(channels);
    return spec;
}

const CParamValueTable* CSpecManager::loadValueTable(const std::string& category)
{
    return loadTable(m_valueTables, m_folder / (category + ".value"), category);
}

const CParamChannelTable* CSpecManager::loadChannelTable(const std::string& category)
{
    return loadTable(m_channelTables, m_folder / (category + ".channel"), category);
}

const CSpec* CSpecManager::findSpec(const std::string& model) const
{
    const auto found = m_specs.find(model);
    return found == m_specs.end() ? nullptr : found->second.get();
}

void CSpecManager::getModelsByClassify(TextList& models, const std::string& classify) const
{
    const auto range = m_classifyIndex.equal_range(classify);
    for (auto it = range.first; it != range.second; ++it)
        models.push_back(it->second);
}

void CSpecManager::getClassifies(TextList& classifies) const
{
    // Keys come in ascending order, repeated per model: A, A, B is reduced to A, B below.
    for (const auto& indexed : m_classifyIndex)
        classifies.push_back(indexed.first);
    classifies.erase(std::unique(classifies.begin(), classifies.end()), classifies.end());
}

const std::filesystem::path& CSpecManager::folder() const
{
    return m_folder;
}

} // namespace Device
