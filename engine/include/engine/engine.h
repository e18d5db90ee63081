// The engine: owns the scene objects, runs the frame loop and holds the services the
// components reach through their object (time, input, physics, tweens, UI, audio, settings).
#pragma once

#include "engine/activity_count.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/render_list.h"
#include "engine/require.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An object template: builds the contents of a fresh root object (children, components,
// tags, its own placement). Instantiation runs it, then activates the new tree.
struct ObjectTemplate {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// A scene: a function that creates the scene's objects.
struct SceneDefinition {
  std::string name;
  std::function<void(Engine&)> build;
};

// A value that outlives scene loads (one of the game's statics), as automation reads it;
// monostate when it has none.
using StaticValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using StaticReader = std::function<StaticValue()>;

struct EngineServices {
  Settings* settings = nullptr;        // required
  AudioBackend* audio = nullptr;       // optional (null: silent)
  ShareSheet* share = nullptr;         // optional (null: requests are dropped)
  ads::Sdk* ads = nullptr;             // optional
  Calendar* calendar = nullptr;        // optional (null: no date to read)
  DataFiles* files = nullptr;          // optional (null: nothing is kept beyond the settings)
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // ---- services ----
  Log& log() { return log_; }
  Random& random() { return random_; }
  // Read-only: the frame loop keeps the clock. The global time scale is the game's to set.
  const Time& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  // The longest step a frame may take (kMaxFrameSeconds unless a host or a test says otherwise).
  void SetMaxDeltaTime(float seconds) { time_.maxDeltaTime = seconds; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Physics& physics() { return physics_; }
  Physics2D& physics2D() { return physics2D_; }
  Tweens& tweens() { return tweens_; }
  Ui& ui() { return ui_; }
  Audio& audio() { return audio_; }
  Assets& assets() { return assets_; }
  Settings& settings() { return *services_.settings; }
  ShareSheet* share() { return services_.share; }
  ads::Sdk* ads() { return services_.ads; }
  Calendar* calendar() { return services_.calendar; }
  DataFiles* files() { return services_.files; }
  // The game's cross-scene statics by name, for snapshots; the game registers its readers.
  std::map<std::string, StaticReader>& statics() { return statics_; }
  const std::map<std::string, StaticReader>& statics() const { return statics_; }

  // ---- scenes ----
  void RegisterScene(int buildIndex, SceneDefinition scene);
  bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
  // Replaces the current scene at the end of the frame; an index without a scene logs one
  // error line and keeps the current scene.
  void LoadScene(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  // Scenes built so far (the first one included): changes with every load, a reload too.
  std::uint64_t sceneLoadCount() const { return sceneLoads_; }
  // Loads the first scene at once (before the first frame). nominalFrameTime is the frame
  // time its enable handlers see.
  void Start(int buildIndex, float nominalFrameTime);

  // ---- objects ----
  // A new object, active, with no parent unless given. Its handlers run at once unless the
  // engine is building a scene or a template (then when the build finishes).
  GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Instantiates at a position with no rotation, or at the template's own placement.
  GameObject& Instantiate(const ObjectTemplate& tpl, const Vec3& position);
  GameObject& Instantiate(const ObjectTemplate& tpl);
  // Destroys at the end of this frame, or at the end of the frame in which delay scaled
  // seconds have passed.
  void Destroy(GameObject& obj, float delay = 0.0f);
  void DontDestroyOnLoad(GameObject& obj);
  // Objects in creation order (roots and children).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Walks the path without allocating (the bot and automation call it every frame).
  GameObject* FindByPath(std::string_view path) const;
  // Changes whenever an object is created, destroyed, reparented, renamed or retagged: what
  // a lookup by path, name or tag depends on (activation is not counted), so callers may
  // keep what they found while it holds. Never 0.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Changes whenever an object is activated, deactivated or destroyed, or a component is
  // enabled or disabled: callers that keep what they read of objects' activation may keep
  // it while this holds.
  std::uint64_t activityStamp() const { return activity_.stamp(); }

  template <class T>
  T* FindFirstActive() const {
    for (auto& o : objects_) {
      if (!o->activeInHierarchy() || o->pendingDestroy()) continue;
      for (auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    }
    return nullptr;
  }

  // ---- the frame ----
  // Whether a front end draws the frames (true unless a host says otherwise). When not,
  // draw-only components (Component::DrawOnly) skip their per-frame call.
  bool drawsFrames() const { return drawsFrames_; }
  void SetDrawsFrames(bool draws) {
    drawsFrames_ = draws;
    runningStale_ = true;
  }
  void Frame(float realDeltaTime, const InputFrame& input);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Routines running (Component::StartRoutine starts them).
  std::size_t routineCount() const;

  // Hook the headless host uses to observe frames (automation, bots); runs after the
  // frame's last phase.
  std::function<void()> onFrameEnd;

 private:
  // The lifecycle bookkeeping of objects and components (GameObject, Component call these).
  friend class GameObject;
  void ComponentAdded(Component& c);  // attached and its object set
  void ComponentRemoved(Component& c);
  void ObjectActivated(GameObject& obj);
  void ObjectDeactivated(GameObject& obj);
  void HierarchyChanged() {
    ++hierarchyVersion_;
    ui_.Invalidate();  // the layout walks the same hierarchy
  }
  // The scheduler behind Component::StartRoutine.
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(Component& owner);

  struct RoutineEntry;
  struct DelayedDestroy {
    GameObject* obj;
    double at;
  };

  void runFixedSteps(std::uint64_t frame);
  void runStarts(std::uint64_t frame);
  void runUpdates(std::uint64_t frame);
  void listRunning();
  bool runsEachFrame(const Component& c) const;
  void runUpdate(Component* c, std::uint64_t frame);
  void runRoutines();
  void dropFinishedRoutines();
  void endOfFrame();
  void destroyAll(std::span<GameObject* const> roots);
  bool destroyHandlers(GameObject& obj);
  GameObject& instantiate(const ObjectTemplate& tpl, const Vec3* position);
  GameObject& newObject(const std::string& name);
  void loadPendingScene();
  void buildScene(int index);
  void activateBuilt(std::span<GameObject* const> roots);
  void compact();

  EngineServices services_;
  ActivityCount activity_;  // before the services that read it
  Log log_;
  Random random_;
  Time time_;
  Input input_;
  Physics physics_;
  Physics2D physics2D_;
  Tweens tweens_;
  Ui ui_;
  Audio audio_;
  Assets assets_;
  std::map<std::string, StaticReader> statics_;

  std::map<int, SceneDefinition> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::uint64_t sceneLoads_ = 0;
  std::uint64_t hierarchyVersion_ = 1;
  bool quitRequested_ = false;
  bool drawsFrames_ = true;
  int building_ = 0;
  bool inFrame_ = false;
  bool inRoutinePhase_ = false;
  std::vector<GameObject*> builtRoots_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // The component and child lists of the objects the last compaction removed, emptied, in
  // the order those were made. A scene built again makes its objects in the order the old
  // ones were made, so each new object takes the room its predecessor's lists grew to, and
  // adding its components and children allocates nothing.
  struct SpareLists {
    std::vector<std::unique_ptr<Component>> components;
    std::vector<GameObject*> children;
  };
  std::vector<SpareLists> spareLists_;
  std::size_t nextSpare_ = 0;
  // The components the frame and physics-step passes visit, each in creation order, null
  // when removed; `listed_` counts the components with frame callbacks added since the
  // last compaction and `removed_` those of them removed since, which decide when to
  // compact.
  std::vector<Component*> updaters_;
  std::vector<Component*> steppers_;
  std::size_t listed_ = 0, removed_ = 0;
  // Of updaters_, the places of those that were started, enabled, active, not paused and not
  // skipped as draw-only when listed: while nothing is enabled, disabled, activated, deactivated or
  // started, the frame pass visits only these (most of a scene's updaters wait pooled).
  std::vector<std::uint32_t> running_;
  std::uint64_t runningStamp_ = 0;  // the activity stamp running_ was listed at
  bool runningStale_ = true;
  std::vector<Component*> unstarted_;   // components with frame callbacks not started yet, creation order
  // When the start pass may find something new: a component was added, or one waits for the
  // frame after its creation; otherwise only an activation or an enable (the activity stamp
  // moves) can make an unstarted component ready.
  bool startsDue_ = false;
  std::uint64_t startsStamp_ = 0;
  // Object lists the activation walks reuse, one per nesting level: handlers run during a
  // walk may activate or deactivate other objects, which starts a walk of its own.
  std::vector<std::unique_ptr<std::vector<GameObject*>>> walkLists_;
  std::size_t walkDepth_ = 0;
  struct WalkList;
  std::vector<GameObject*> destroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<class MeshRenderer*> renderers_;
  // Those of renderers_ whose object has a component that listens for becoming invisible,
  // in the same order; rebuilt by the visibility pass after renderers or listeners change.
  std::vector<class MeshRenderer*> watchedRenderers_;
  bool watchedStale_ = true;
  std::vector<class Camera*> cameras_;
  std::vector<TextMesh*> textMeshes_;
  std::vector<class Decal*> decals_;
  friend class Component;  // counts its enables and disables, runs its routines
  friend class MeshRenderer;
  friend class Camera;
  friend class TextMesh;
  friend class Decal;
  friend class Visibility;
 public:
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }
  const std::vector<Decal*>& decals() const { return decals_; }  // presentation shapes (render.h)
  // Presentation only: UI items drawn over the UI each frame until cleared (render_list.h).
  std::vector<RenderList::UiItem> uiAfterimage;
};

}  // namespace engine
