/*
 * Runs the game without a window for tests. The constructor points the engine's process-wide
 * objects (director, files, random source, log, audio) at this harness, start() creates the app,
 * and input and frames then go through the headless platform. Queries walk the running scene's
 * tree or read the recorded log and audio calls. As those objects are shared, a second live
 * harness would take them from the first; the destructor lets go of them again.
 */
#include "support/GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "GameApp.h"
#include "WobbletLanguage.h"
#include "WobbletUser.h"
#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/resources/FileUtils.h"
#include "support/OffscreenRenderers.h"

namespace wobblet::test {

namespace {

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wobblet-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    // mkdtemp needs the X's at the very end of its pattern, so the slash can only be added
    // afterwards.
    return pattern + "/";
}

// Lists a parent before its children: a root holding A (with child A1) and B gives root, A, A1, B.
void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (engine::Node* child : node->children()) {
        collect(child, out);
    }
}

} // namespace

// The other members read options_, as the parameter has been moved from by then.
GameHarness::GameHarness(HarnessOptions options)
    : options_(std::move(options)), randoms_(options_.randoms.begin(), options_.randoms.end()),
      seeded_(engine::seededRandomSource(options_.seed)) {
    engine::Director::instance().reset();
    engine::GLView::shared().reset();
    engine::FileUtils::instance().reset();
    engine::FileUtils::instance().setResourceRoot(options_.resourceRoot.empty() ? WOBBLET_SOURCE_RESOURCES
                                                                                : options_.resourceRoot);
    writableDir_ = makeTempDir();
    engine::FileUtils::instance().setWritablePath(writableDir_);
    // Written before start(), so that the save is in place when the game begins.
    if (options_.userJson) {
        std::ofstream(userJsonPath(), std::ios::binary) << *options_.userJson;
    }
    // This callback and the log sink capture this, so they must be cleared before the harness
    // goes.
    engine::setRandomSource([this] { return nextRandom(); });
    engine::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    engine::AudioEngine::instance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    RecordingHost::instance().reset();
    RecordingHost::instance().locale = options_.locale;
    engine::Application::setCurrentLanguage(options_.deviceLanguage);
    platform_ = std::make_unique<engine::HeadlessPlatform>(options_.frameSize);
    platform_->setFrameSeconds(options_.frameSeconds);
    if (options_.offscreen) {
        const std::vector<std::string>& names = offscreenRendererNames();
        // With no renderer named, the first one on offer is taken; if there is none, the empty
        // name is passed on.
        const std::string name =
            options_.renderer.empty() && !names.empty() ? names.front() : options_.renderer;
        platform_->setRenderer(
            makeOffscreenRenderer(name, int(options_.frameSize.width), int(options_.frameSize.height)));
    }
    // With start off, a test can still change the data directory or fork before it calls start()
    // itself.
    if (options_.start) {
        start();
    }
}

// The platform was started with a reference to the app, so it goes first. The log sink and random
// source stay until both are gone, so that lines and draws during teardown still reach live
// members.
GameHarness::~GameHarness() {
    engine::Director::instance().reset();
    WobbletUser::purgeSharedUser();
    WobbletLanguage::purgeSharedLanguage();
    platform_.reset();
    app_.reset();
    engine::AudioEngine::instance().setBackend(nullptr);
    engine::setLogSink({});
    engine::setRandomSource({});
    engine::FileUtils::instance().reset();
    std::error_code ignored;
    std::filesystem::remove_all(writableDir_, ignored);
}

void GameHarness::start() {
    // A second call keeps the game that is already running.
    if (app_) {
        return;
    }
    app_ = std::make_unique<GameApp>();
    platform_->start(*app_);
    // The first scene enters at the end of the first frame; run it so that tests begin on the stage.
    step();
}

GameApp& GameHarness::app() {
    // Valid only after start(), as app_ is null until then.
    return *app_;
}

engine::HeadlessPlatform& GameHarness::platform() const {
    return *platform_;
}

void GameHarness::step(int frames) {
    platform_->stepFrames(frames);
}

void GameHarness::stepSeconds(double seconds) {
    platform_->stepSeconds(seconds);
}

// One frame runs while the finger is down and none after it lifts, so a test must step to see what
// later frames make of the tap.
void GameHarness::tap(engine::Vec2 point) {
    touchDown(point);
    step(1);
    touchUp(point);
}

void GameHarness::touchDown(engine::Vec2 point) {
    platform_->touchDown(point);
}

void GameHarness::touchMove(engine::Vec2 point) {
    platform_->touchMove(point);
}

void GameHarness::touchUp(engine::Vec2 point) {
    platform_->touchUp(point);
}

void GameHarness::pressBack() {
    platform_->pressBack();
}

void GameHarness::enterBackground() {
    platform_->enterBackground();
}

void GameHarness::enterForeground() {
    platform_->enterForeground();
}

void GameHarness::tapNode(const engine::Node* node) {
    tap(worldCentre(node));
}

void GameHarness::scriptRandoms(std::vector<std::uint32_t> draws) {
    randoms_.insert(randoms_.end(), draws.begin(), draws.end());
}

// Scripted draws come first and leave the seeded source untouched: with 7 and 9 queued, the third
// draw is the seeded source's first. drawn_ counts both kinds.
std::uint32_t GameHarness::nextRandom() {
    ++drawn_;
    if (randoms_.empty()) {
        return seeded_();
    }
    const std::uint32_t draw = randoms_.front();
    randoms_.pop_front();
    return draw;
}

engine::Scene* GameHarness::scene() const {
    return engine::Director::instance().runningScene();
}

// A snapshot in tree order, empty when no scene runs. Take it again after stepping, since frames
// may add or remove nodes.
std::vector<engine::Node*> GameHarness::allNodes() const {
    std::vector<engine::Node*> nodes;
    if (engine::Scene* running = scene()) {
        collect(running, nodes);
    }
    return nodes;
}

std::vector<engine::Node*> GameHarness::nodesByClass(std::string_view className) const {
    std::vector<engine::Node*> found;
    for (engine::Node* node : allNodes()) {
        if (node->className() == className) {
            found.push_back(node);
        }
    }
    return found;
}

namespace {

// With several matches the earliest in tree order wins; with none the result is null.
engine::Node* firstWhere(const std::vector<engine::Node*>& nodes,
                         const std::function<bool(const engine::Node*)>& matches) {
    for (engine::Node* node : nodes) {
        if (matches(node)) {
            return node;
        }
    }
    return nullptr;
}

} // namespace

engine::Node* GameHarness::findByTexture(std::string_view pictureName) const {
    return firstWhere(allNodes(), [&](const engine::Node* n) { return n->textureName() == pictureName; });
}

engine::Node* GameHarness::findByFrame(std::string_view frameName) const {
    return firstWhere(allNodes(), [&](const engine::Node* n) { return n->frameName() == frameName; });
}

engine::Node* GameHarness::findByText(std::string_view text) const {
    return firstWhere(allNodes(), [&](const engine::Node* n) { return n->text() == text; });
}

// A hidden ancestor hides the node too. Null counts as not shown, so the result of a find can be
// passed straight in.
bool GameHarness::isShown(const engine::Node* node) {
    if (!node || !node->isRunning()) {
        return false;
    }
    for (const engine::Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// The centre is taken in the node's own space, (100, 50) for a 200 by 100 node, and then
// converted. The node must not be null.
engine::Vec2 GameHarness::worldCentre(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool GameHarness::logContains(std::string_view line) const {
    return logCount(line) > 0;
}

// Counts whole lines that are equal, so a line that merely starts with the text does not count.
std::size_t GameHarness::logCount(std::string_view line) const {
    std::size_t count = 0;
    for (const std::string& entry : log_) {
        count += entry == line ? 1 : 0;
    }
    return count;
}

// The cast is unchecked: it holds while the backend installed by the constructor is in place.
engine::RecordingAudioBackend& GameHarness::audio() const {
    return static_cast<engine::RecordingAudioBackend&>(*engine::AudioEngine::instance().backend());
}

// An empty name matches any. After play a, play b and stop a, "play" alone counts 2 and "play"
// with "a" counts 1.
std::size_t GameHarness::audioCount(std::string_view op, std::string_view name) const {
    std::size_t count = 0;
    for (const auto& call : audio().calls()) {
        count += call.op == op && (name.empty() || call.name == name) ? 1 : 0;
    }
    return count;
}

// Tells a file that cannot be opened (nullopt) from an empty one (an empty string).
std::optional<std::string> GameHarness::readUserJson() const {
    std::ifstream file(userJsonPath(), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace wobblet::test
