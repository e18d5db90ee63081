// The frame loop and the object lifecycle. The order of the phases in Frame() is the
// contract documented in docs/engine.md; tests/lifecycle_test.cpp checks it.
#include "engine/engine.h"


#include "engine/render.h"
#include "visibility.h"

#include <algorithm>

namespace engine {

struct Engine::RoutineEntry {
  Component* owner;
  Routine routine;
  double resumeAt = 0.0;          // scaled time at which the routine may resume
  std::uint64_t suspendedFrame = 0;  // never resume in the frame that suspended it
  bool cancelled = false;
  bool running = false;
};

Engine::Engine(EngineServices services) : services_(services), physics_(activity_), ui_(*this) {
  audio_.SetBackend(services_.audio);
}

Engine::~Engine() {
  // Shut down as a scene unload would: disable and destruction handlers run, so singletons
  // published by the game are withdrawn before the objects go.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyed_) roots.push_back(o.get());
  for (auto* root : roots)
    if (root->activeInHierarchy_) ObjectDeactivated(*root);
  destroyAll(roots);
  routines_.clear();
  objects_.clear();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, SceneDefinition scene) { scenes_[buildIndex] = std::move(scene); }

void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    log_.error("LoadScene: no scene with build index " + std::to_string(buildIndex) + "; keeping the current scene");
    return;
  }
  pendingScene_ = buildIndex;
}

void Engine::Start(int buildIndex, float nominalFrameTime) {
  time_.deltaTime = nominalFrameTime * time_.timeScale;
  time_.unscaledDeltaTime = nominalFrameTime;
  if (!HasScene(buildIndex)) {
    log_.error("Start: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  buildScene(buildIndex);
}

void Engine::buildScene(int index) {
  activeScene_ = index;
  ++sceneLoads_;
  ++building_;
  scenes_[index].build(*this);
  --building_;
  std::vector<GameObject*> roots;
  roots.swap(builtRoots_);
  activateBuilt(roots);
}

void Engine::loadPendingScene() {
  const int index = std::exchange(pendingScene_, -1);
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->parent_ && !o->surviveLoads_ && !o->destroyed_) doomed.push_back(o.get());
  // Disable handlers of the whole old scene first, then its destruction handlers.
  for (auto* root : doomed)
    if (root->activeInHierarchy_) ObjectDeactivated(*root);
  destroyAll(doomed);
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d.obj->destroyed_; }),
                 delayed_.end());
  compact();
  buildScene(index);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::newObject(const std::string& name) {
  GameObject& obj = *objects_.emplace_back(std::make_unique<GameObject>(*this, name));
  if (nextSpare_ < spareLists_.size()) {
    SpareLists& spare = spareLists_[nextSpare_++];
    obj.components_.swap(spare.components);
    obj.children_.swap(spare.children);
  }
  HierarchyChanged();
  return obj;
}

GameObject& Engine::CreateObject(const std::string& name, GameObject* parent) {
  GameObject& obj = newObject(name);
  if (parent) obj.SetParent(parent);
  if (building_ > 0) {
    if (!parent) builtRoots_.push_back(&obj);
  } else if (!parent || parent->activeInHierarchy_) {
    ObjectActivated(obj);
  }
  return obj;
}

GameObject& Engine::Instantiate(const ObjectTemplate& tpl, const Vec3& position) { return instantiate(tpl, &position); }

GameObject& Engine::Instantiate(const ObjectTemplate& tpl) { return instantiate(tpl, nullptr); }

GameObject& Engine::instantiate(const ObjectTemplate& tpl, const Vec3* position) {
  ++building_;
  GameObject& root = newObject(tpl.name);
  if (tpl.build) tpl.build(root);
  if (position) {  // at a position with no rotation; otherwise the template's own placement
    root.transform().setLocalPosition(*position);
    root.transform().setLocalEulerAngles(Vec3(0.0f));
  }
  --building_;
  if (building_ > 0) {
    builtRoots_.push_back(&root);
  } else {
    GameObject* built = &root;
    activateBuilt(std::span<GameObject* const>(&built, 1));
  }
  return root;
}

void Engine::Destroy(GameObject& obj, float delay) {
  if (obj.destroyed_) return;
  if (delay > 0.0f) {
    delayed_.push_back(DelayedDestroy{&obj, time_.time + delay});
    return;
  }
  if (!obj.pendingDestroy_) {
    obj.pendingDestroy_ = true;
    destroyQueue_.push_back(&obj);
  }
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  root->surviveLoads_ = true;
}

GameObject* Engine::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->parent_ || o->destroyed_ || o->name_ != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (GameObject* found = o->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Engine::ComponentAdded(Component& c) {
  c.createdFrame_ = time_.frameCount + (inFrame_ ? 1 : 0);
  if (c.hearsInvisible_) watchedStale_ = true;
  ui_.Invalidate();
  if (c.frameCallbacks_) {
    ++listed_;
    if (c.updates_) {
      updaters_.push_back(&c);
      running_.reserve(updaters_.capacity());  // so the frame that lists them allocates nothing
    }
    if (c.fixedSteps_) steppers_.push_back(&c);
    unstarted_.push_back(&c);
    startsDue_ = true;
  }
  c.attached();
  GameObject& obj = c.gameObject();
  if (building_ == 0 && obj.activeInHierarchy_) {
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && obj.activeInHierarchy_ && !c.enableRan_) {
      c.enableRan_ = true;
      c.onEnable();
    }
  }
}

void Engine::ComponentRemoved(Component& c) {
  if (c.hearsInvisible_) watchedStale_ = true;
  ui_.Invalidate();
  if (!c.frameCallbacks_) return;  // never in the frame lists
  ++removed_;
  // Each stands once in a list, in the order they came: searched from the back, where a
  // batch's destruction (last-made first) and a recent object find theirs.
  auto unlist = [&](std::vector<Component*>& list) {
    auto it = std::find(list.rbegin(), list.rend(), &c);
    if (it != list.rend()) *it = nullptr;
  };
  if (c.updates_) unlist(updaters_);
  if (c.fixedSteps_) unlist(steppers_);
  if (!c.started_) unlist(unstarted_);
}

// ---------------------------------------------------------------- activation

namespace {
// Objects of the subtree that become active in the hierarchy, in pre-order.
void collectActivating(GameObject& obj, std::vector<GameObject*>& out) {
  if (!obj.activeSelf() || obj.destroyed()) return;
  out.push_back(&obj);
  for (auto* ch : obj.children()) collectActivating(*ch, out);
}
void collectActive(GameObject& obj, std::vector<GameObject*>& out) {
  if (!obj.activeInHierarchy()) return;
  out.push_back(&obj);
  for (auto* ch : obj.children()) collectActive(*ch, out);
}
}  // namespace

// Lends the walk list of the current nesting level, cleared; a steady game allocates none.
struct Engine::WalkList {
  explicit WalkList(Engine& e) : engine(e) {
    if (e.walkLists_.size() <= e.walkDepth_) e.walkLists_.push_back(std::make_unique<std::vector<GameObject*>>());
    list = e.walkLists_[e.walkDepth_++].get();
    list->clear();
  }
  ~WalkList() { --engine.walkDepth_; }
  WalkList(const WalkList&) = delete;
  WalkList& operator=(const WalkList&) = delete;
  Engine& engine;
  std::vector<GameObject*>* list;
};

void Engine::activateBuilt(std::span<GameObject* const> roots) {
  WalkList walk(*this);
  std::vector<GameObject*>& activating = *walk.list;
  for (auto* root : roots) {
    const bool parentActive = !root->parent_ || root->parent_->activeInHierarchy_;
    if (parentActive) collectActivating(*root, activating);
  }
  for (auto* o : activating) {
    o->activeInHierarchy_ = true;
    physics_.Turned(*o);
  }
  if (!activating.empty()) activity_.Changed();
  if (!activating.empty())
    for (const GameObject* root : roots) ui_.ActivityChanged(*root);
  // Creation handlers of the whole batch first, so every singleton is published before any
  // enable handler runs; then the enable handlers.
  for (auto* o : activating) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->created_) {
        c->created_ = true;
        c->onCreate();
      }
    }
  }
  for (auto* o : activating) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabled_ && !c->enableRan_ && o->activeInHierarchy_) {
        c->enableRan_ = true;
        c->onEnable();
      }
    }
  }
}

void Engine::ObjectActivated(GameObject& obj) {
  if (building_ > 0) return;  // the build activates its objects when it finishes
  GameObject* root = &obj;
  activateBuilt(std::span<GameObject* const>(&root, 1));
}

void Engine::ObjectDeactivated(GameObject& obj) {
  WalkList walk(*this);
  std::vector<GameObject*>& leaving = *walk.list;
  // obj.activeSelf_ may already be false; walk the subtree that is active in the hierarchy.
  leaving.push_back(&obj);
  for (auto* ch : obj.children_) collectActive(*ch, leaving);
  for (auto* o : leaving) {
    o->activeInHierarchy_ = false;
    physics_.Turned(*o);
  }
  activity_.Changed();
  ui_.ActivityChanged(obj);
  for (auto* o : leaving) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enableRan_) {
        c->enableRan_ = false;
        c->onDisable();
      }
      StopRoutines(*c);
    }
  }
}

// ---------------------------------------------------------------- destruction

namespace {
// The subtree last-made first: a builder makes a parent before its children and the
// children in turn, so this is the reverse of the order their components registered in.
void collectLastMadeFirst(GameObject& obj, std::vector<GameObject*>& out) {
  const auto& children = obj.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) collectLastMadeFirst(**it, out);
  out.push_back(&obj);
}
}  // namespace

// Each tree in turn runs its handlers and is marked destroyed, as if destroyed alone; the
// batch's components then leave the engine's lists together, last-made first. The lists
// hold them in the order they registered and search from the back, so a scene's unload
// finds each one at the end of its list and moves nothing, where a tree at a time would
// search and close up every list once per component.
void Engine::destroyAll(std::span<GameObject* const> roots) {
  WalkList goneRoots(*this);
  for (GameObject* root : roots)
    if (destroyHandlers(*root)) goneRoots.list->push_back(root);
  WalkList gone(*this);
  for (auto it = goneRoots.list->rbegin(); it != goneRoots.list->rend(); ++it) collectLastMadeFirst(**it, *gone.list);
  for (GameObject* o : *gone.list)
    for (auto c = o->components_.rbegin(); c != o->components_.rend(); ++c) {
      StopRoutines(**c);
      (*c)->detached();
      ComponentRemoved(**c);
    }
}

// The disable and destruction handlers of obj's tree; marks it destroyed and takes it from
// its parent. False when it already was.
bool Engine::destroyHandlers(GameObject& obj) {
  if (obj.destroyed_) return false;
  HierarchyChanged();
  if (obj.activeInHierarchy_) ObjectDeactivated(obj);
  WalkList walk(*this), pending(*this);
  std::vector<GameObject*>& subtree = *walk.list;
  std::vector<GameObject*>& stack = *pending.list;
  stack.push_back(&obj);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  for (auto* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_) c->onDestroy();
    }
  for (auto* o : subtree) {
    o->destroyed_ = true;
    activity_.Changed();
    tweens_.ObjectDestroyed(*o);
    ui_.ObjectGone(*o);
  }
  if (obj.parent_) {
    auto& siblings = obj.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &obj), siblings.end());
    obj.parent_ = nullptr;
  }
  return true;
}

void Engine::compact() {
  std::erase(updaters_, nullptr);
  runningStale_ = true;  // their places moved
  std::erase(steppers_, nullptr);
  listed_ -= removed_;
  removed_ = 0;
  spareLists_.clear();
  nextSpare_ = 0;
  for (auto& o : objects_) {
    if (!o->destroyed_) continue;
    o->components_.clear();
    o->children_.clear();
    spareLists_.push_back(SpareLists{std::move(o->components_), std::move(o->children_)});
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy()) {
    log_.error("StartRoutine: object '" + owner.gameObject().name() + "' is inactive; routine not started");
    return;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->routine = std::move(routine);
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->running = true;
  e->routine.resume();  // runs at once up to its first wait
  e->running = false;
  e->resumeAt = time_.time + e->routine.wait().seconds;
  e->suspendedFrame = time_.frameCount + (inFrame_ ? 1 : 0);
}

void Engine::StopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->cancelled = true;
  if (!inRoutinePhase_) dropFinishedRoutines();
}

std::size_t Engine::routineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](auto& r) { return !r->cancelled && !r->routine.done(); }));
}

void Engine::dropFinishedRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& r) { return !r->running && (r->cancelled || r->routine.done()); }),
                  routines_.end());
}

void Engine::runRoutines() {
  inRoutinePhase_ = true;
  const std::uint64_t frame = time_.frameCount + 1;
  // Index loop: a resumed routine may start new ones (appended, first resumed next frame).
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->cancelled || e->routine.done() || e->suspendedFrame >= frame) continue;
    if (time_.time + 1e-6 < e->resumeAt) continue;
    e->running = true;
    e->routine.resume();
    e->running = false;
    e->resumeAt = time_.time + e->routine.wait().seconds;
    e->suspendedFrame = frame;
  }
  inRoutinePhase_ = false;
  dropFinishedRoutines();
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(float realDeltaTime, const InputFrame& input) {
  inFrame_ = true;
  const std::uint64_t frame = time_.frameCount + 1;

  // 1. Input: the platform's state for this frame.
  input_.BeginFrame(input);

  // 2. Time: clamp the real frame time so a stall never produces a giant step, then scale.
  const float dt = std::clamp(realDeltaTime, 0.0f, time_.maxDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  // The ad SDK's answers that fall due on the game's clock arrive before anything runs.
  if (services_.ads) services_.ads->BeginFrame(time_.unscaledTime);

  // 3. Physics steps on a fixed 0.02 s of scaled time, bounded per frame.
  runFixedSteps(frame);

  // 4. UI: layout, pointer down/up and clicks.
  ui_.Update(input_.ScreenWidth(), input_.ScreenHeight());

  // 5. First-frame handlers, 6. per-frame handlers, 7. timed routines, 8. tweens.
  runStarts(frame);
  runUpdates(frame);
  runRoutines();
  tweens_.Update(time_.deltaTime);

  // 9. Trigger contacts since the last evaluation, 10. visibility to the cameras.
  physics_.EvaluateContacts();
  Visibility::Run(*this);

  // 11. End of frame: destruction, then a requested scene load.
  endOfFrame();
  time_.frameCount = frame;
  inFrame_ = false;
  if (onFrameEnd) onFrameEnd();
}

void Engine::runFixedSteps(std::uint64_t frame) {
  time_.fixedAccumulator += time_.deltaTime;
  int steps = 0;
  while (time_.fixedAccumulator + 1e-6f >= time_.fixedDeltaTime && steps < time_.maxFixedStepsPerFrame) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    const std::size_t n = steppers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = steppers_[i];
      if (c && c->started_ && c->enabled_ && c->createdFrame_ < frame && c->object_->activeInHierarchy_) c->onFixedStep();
    }
    physics_.Step(time_.fixedDeltaTime);
    physics2D_.Step(time_.fixedDeltaTime);
    input_.EndFixedStep();
    ++steps;
  }
  // Past the bound the backlog is dropped rather than carried into later frames.
  if (steps == time_.maxFixedStepsPerFrame) time_.fixedAccumulator = std::min(time_.fixedAccumulator, time_.fixedDeltaTime);
}

// Visits only the components that have not started, in creation order, so a scene whose
// components have all started pays nothing here. Components created during the pass are
// appended and, created in this frame, wait for the next one.
void Engine::runStarts(std::uint64_t frame) {
  if (unstarted_.empty()) return;
  // Pooled objects wait inactive, unstarted, for most of a run: skip them while nothing changed.
  const std::uint64_t stamp = activity_.stamp();
  if (!startsDue_ && stamp == startsStamp_) return;
  startsDue_ = false;
  const std::size_t n = unstarted_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (!c || c->started_ || !c->enabled_ || !c->created_ || !c->object_->activeInHierarchy_) continue;
    if (c->createdFrame_ >= frame) {
      startsDue_ = true;  // ready from a later frame
      continue;
    }
    c->started_ = true;
    runningStale_ = true;
    c->onStart();
  }
  startsStamp_ = activity_.stamp();  // a start handler that activates something leaves it moved
  if (startsStamp_ != stamp) startsDue_ = true;
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return !c || c->started_; }),
                   unstarted_.end());
}

// What keeps an updater in the frame pass: the running list is made of exactly these, and a
// walk of the whole list asks the same of each.
bool Engine::runsEachFrame(const Component& c) const {
  return c.started_ && c.enabled_ && !c.updatesPaused_ && c.object_->activeInHierarchy_ &&
         (drawsFrames_ || !c.drawOnly_);
}

void Engine::runUpdate(Component* c, std::uint64_t frame) {
  if (c && c->createdFrame_ < frame && runsEachFrame(*c)) c->onUpdate();
}

void Engine::listRunning() {
  running_.clear();
  for (std::size_t p = 0; p < updaters_.size(); ++p) {
    const Component* c = updaters_[p];
    if (c && runsEachFrame(*c)) running_.push_back(static_cast<std::uint32_t>(p));
  }
  runningStamp_ = activity_.stamp();
  runningStale_ = false;
}

// Every updater in creation order, each asked as its turn comes, as if the whole list were
// walked: the listed ones are the only ones that can run while nothing changes what runs,
// and once a handler changes it (enables, activates...) the rest of the list is walked.
void Engine::runUpdates(std::uint64_t frame) {
  const std::size_t n = updaters_.size();
  if (runningStale_ || runningStamp_ != activity_.stamp()) listRunning();
  for (std::size_t k = 0; k < running_.size(); ++k) {
    const std::uint32_t p = running_[k];
    runUpdate(updaters_[p], frame);
    if (runningStamp_ != activity_.stamp() || runningStale_) {
      for (std::size_t q = p + 1; q < n; ++q) runUpdate(updaters_[q], frame);
      runningStale_ = true;
      return;
    }
  }
}

void Engine::endOfFrame() {
  if (!delayed_.empty()) {
    for (auto& d : delayed_)
      if (d.at <= time_.time + 1e-6) Destroy(*d.obj);
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](auto& d) { return d.obj->pendingDestroy_ || d.obj->destroyed_; }),
                   delayed_.end());
  }
  if (!destroyQueue_.empty()) {
    // Handlers may destroy more objects; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
      std::vector<GameObject*> batch;
      batch.swap(destroyQueue_);
      destroyAll(batch);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d.obj->destroyed_; }),
                   delayed_.end());
    compact();
  }
  if (pendingScene_ >= 0) loadPendingScene();
  if (listed_ > 64 && removed_ * 4 > listed_) compact();
}

}  // namespace engine
