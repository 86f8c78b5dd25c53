/*
 * Installs the scene file functions and registers the engine's built-in component types, all from
 * one function. The callbacks that build a scene by name and copy a tree go in first, then the
 * component types follow one by one, from the camera through the interface to audio. The work
 * happens through explicit calls at run time, so nothing is installed until
 * RegisterEngineComponents runs.
 */
#include "engine/core/ComponentRegistry.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"
#include "engine/io/SceneIO.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DirectionalLight.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RegisterEngineComponents() {
    // The lambda passes `why` on by reference, so text that BuildScene writes there reaches
    // whoever called build.
    SetSceneFiles(
        {.build = [](const std::string& name, std::string& why) { return SceneIO::BuildScene(name, why); },
         .copy = &SceneIO::CopyTree});
    // The template is instantiated once per type, so a new engine component needs its header
    // included above as well as a line here.
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<DirectionalLight>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<LineRenderer>();
    ComponentRegistry::Register<TrailRenderer>();
    ComponentRegistry::Register<ParticleEffect>();
    ComponentRegistry::Register<ui::RectTransform>();
    ComponentRegistry::Register<ui::Canvas>();
    ComponentRegistry::Register<ui::CanvasGroup>();
    ComponentRegistry::Register<ui::Image>();
    ComponentRegistry::Register<ui::Text>();
    ComponentRegistry::Register<ui::Button>();
    ComponentRegistry::Register<ui::Slider>();
    ComponentRegistry::Register<ui::HorizontalLayoutGroup>();
    ComponentRegistry::Register<ui::EventSystem>();
    ComponentRegistry::Register<AudioSource>();
}

} // namespace engine
