/*
 * Keeps a list of game keys without duplicates and mirrors it to several places. Construction
 * probes for storage outside the private directory, merges the lists found in the files and in the
 * store, then adds the given key. A change made through the add and remove methods writes the
 * whole list back to the places in use, so the copies agree again after a save that succeeds.
 */
#include "promo/StorageInstalledGames.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/Store.h"
#include "promo/PromoFiles.h"
#include "runtime/Log.h"

namespace {
std::string filePath() {
    return std::string(StorageInstalledGames::DIRECTORY) + "/" + StorageInstalledGames::FILE_NAME;
}
platform::FileRoot rootOf(int place) {
    switch (place) {
    case StorageInstalledGames::DIR_DOC: return platform::FileRoot::Documents;
    case StorageInstalledGames::DIR_USER: return platform::FileRoot::Home;
    default: return platform::FileRoot::Private;
    }
}
}  // namespace

StorageInstalledGames::StorageInstalledGames(const std::string& key) {
    // The probe must come before load(), because load() and save() skip the documents and home
    // places while _externalWrite is false.
    if (auto* s = platform::services(); s && s->files)
        _externalWrite = promo::probeExternalStorage(*s->files, DIRECTORY);
    load();
    installedGamesAdd(key);
}

void StorageInstalledGames::addFrom(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Entries are added from last to first, and those under three characters are dropped:
    // "abc,de,fgh" adds "fgh", then "abc". This also discards the empty piece that an empty text
    // gives.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it->size() < 3) continue;
        if (std::find(_istalledGames.begin(), _istalledGames.end(), *it) == _istalledGames.end())
            _istalledGames.push_back(*it);
    }
}

void StorageInstalledGames::load() {
    _istalledGames.clear();
    auto* s = platform::services();
    if (!s) return;
    if (s->files) {
        for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
            if (place != DIR_APP && !_externalWrite) continue;
            addFrom(promo::readTextFile(*s->files, rootOf(place), filePath()));
        }
    }
    if (s->store) {
        auto stored = s->store->get(DIRECTORY, "list");
        if (stored && stored->is_string()) addFrom(stored->get<std::string>());
    }
}

void StorageInstalledGames::installedGamesAdd(const std::string& game) {
    // A known game returns before save(), so a start with nothing new rewrites no file.
    if (std::find(_istalledGames.begin(), _istalledGames.end(), game) != _istalledGames.end()) return;
    _istalledGames.push_back(game);
    save();
}

void StorageInstalledGames::installedGamesRemoveThis(const std::string& game) {
    auto it = std::find(_istalledGames.begin(), _istalledGames.end(), game);
    if (it == _istalledGames.end()) return;
    _istalledGames.erase(it);
    save();
}

std::string StorageInstalledGames::istalledGames() const {
    std::string out;
    for (const auto& k : _istalledGames) {
        if (!out.empty()) out += ",";
        out += k;
    }
    return out;
}

void StorageInstalledGames::save() {
    auto* s = platform::services();
    if (!s) return;
    const std::string text = istalledGames();
    if (s->files) {
        for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
            if (place != DIR_APP && !_externalWrite) continue;
            // A failed write is logged, and the remaining places are still written.
            if (!promo::writeTextFile(*s->files, rootOf(place), filePath(), text))
                rt::log("[Tavimo] ERROR in StorageInstalledGames function saveStringFile");
        }
    }
    if (s->store) {
        s->store->set(DIRECTORY, "list", text);
        s->store->flush(DIRECTORY);
    }
}
