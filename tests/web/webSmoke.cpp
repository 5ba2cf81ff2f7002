// The web build's smoke page: links the wasm builds of SDL2, SDL2_ttf (with freetype and
// harfbuzz), SDL2_image, SDL2_mixer and Box2D from the web cache, and uses each once in
// the browser: a window with its renderer, a line shaped and drawn in Cyrillic, a small SVG
// read from memory, a body falling for a second. It prints one line, "web-smoke: ok ...",
// when all of them worked, and "web-smoke: FAILED ..." naming the first that did not.
// Built and run by tests/web/smoke.sh; not part of the native build.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <string>

namespace {

int fail(const std::string& what) {
  std::printf("web-smoke: FAILED %s: %s\n", what.c_str(), SDL_GetError());
  return 1;
}

const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='16'>"
    "<rect x='2' y='2' width='20' height='12' fill='#3a7'/></svg>";

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail("SDL_Init");
  SDL_Window* window =
      SDL_CreateWindow("web smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 180, 0);
  if (window == nullptr) return fail("SDL_CreateWindow");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) return fail("SDL_CreateRenderer");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);

  if (TTF_Init() != 0) return fail("TTF_Init");
  TTF_Font* font = TTF_OpenFont("/font.ttf", 24);
  if (font == nullptr) return fail("TTF_OpenFont");
  if (TTF_SetFontScriptName(font, "Cyrl") != 0) return fail("TTF_SetFontScriptName (harfbuzz)");
  const char* text = "Привет, мир";
  int textW = 0;
  int textH = 0;
  if (TTF_SizeUTF8(font, text, &textW, &textH) != 0 || textW <= 0) return fail("TTF_SizeUTF8");
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  if (line == nullptr) return fail("TTF_RenderUTF8_Blended");

  SDL_RWops* rw = SDL_RWFromConstMem(kSvg, sizeof kSvg - 1);
  SDL_Surface* picture = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (picture == nullptr || picture->w != 24 || picture->h != 16) return fail("IMG_LoadSVG_RW");

  const SDL_version* mixer = Mix_Linked_Version();

  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(0.0f, 10.0f);
  b2Body* body = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  body->CreateFixture(&circle, 1.0f);
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60.0f, 8, 3);
  const float y = body->GetPosition().y;
  if (!(y < 10.0f && y > 0.0f)) return fail("b2World::Step");

  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, line);
  if (texture == nullptr) return fail("SDL_CreateTextureFromSurface");
  SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
  SDL_RenderClear(renderer);
  SDL_Rect where{10, 10, line->w, line->h};
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_RenderPresent(renderer);

  std::printf("web-smoke: ok renderer=%s text=%dx%d svg=%dx%d mixer=%d.%d.%d fall=%.2f\n",
              info.name, textW, textH, picture->w, picture->h, mixer->major, mixer->minor,
              mixer->patch, static_cast<double>(10.0f - y));
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(line);
  TTF_CloseFont(font);
  TTF_Quit();
  return 0;
}
