"""The game scene's effects: the particle templates on "/effectgroup" (pooled ids 0..3 with
EffectMoveAutoDelete, one-shot copies 100, 101, 103), the two side-wall effects, the pay-out
pop-ups under the play panel, the combo counter, the boss and level-up banners, and the
animators on the clouds and the rail.

Particles use one sheet, "fx/particles" (gen_fx_textures.py), through two materials: additive
for sparks and glows, alpha-blended for stars, hearts and dust; every system picks its tile with
"textureSheet", so all sparks of a frame are one draw and all stars another."""

import gen_fx_textures as fx
import strindex
from nodes import comp, node

ADD = "Materials/fx_add"
ALPHA = "Materials/fx_alpha"
SHEET = "fx/particles"
UP = (-90.0, 0.0, 0.0)  # a system's forward axis pointing up
GOLD = (1.0, 0.72, 0.15)


def tile(name):
    return fx.TILES.index(name)


def materials():
    tex = {"_MainTex": {"texture": SHEET}}
    return {"fx_add": {"shader": "Particles/Additive", "color": [1, 1, 1, 1], "textures": tex},
            "fx_alpha": {"shader": "Particles/Alpha Blended", "color": [1, 1, 1, 1],
                         "textures": tex}}


def ps(name, material, shape, life, colour, end_colour, size, end_size, burst=0, rate=0.0,
       duration=0.1, speed=0.0, speed_max=0.0, cone=180.0, drag=0.0, gravity=0.0, radius=0.0,
       spin=0.0, fade_in=0.0, size_max=0.0, delay=0.0, rot=None, pos=None, tiles=1, maxp=64):
    fields = dict(duration=float(duration), looping=False, startDelay=float(delay),
                  startLifetime=float(life[0]), startLifetimeMax=float(life[1]),
                  startSpeed=float(speed), startSpeedMax=float(speed_max),
                  startSize=float(size), startSizeMax=float(size_max), endSize=float(end_size),
                  startColor=[float(v) for v in colour], endColor=[float(v) for v in end_colour],
                  gravityModifier=float(gravity), emissionRate=float(rate),
                  bursts=[0.0, float(burst)] if burst else [], maxParticles=maxp,
                  coneAngle=float(cone), drag=float(drag), shapeRadius=float(radius),
                  rotationSpeed=float(spin), fadeIn=float(fade_in), material=material,
                  textureSheet=[fx.SHEET, fx.SHEET, tile(shape), tiles])
    return node(name, pos=pos, rot=rot, comps=[comp("ParticleSystem", **fields)])


def pooled(name, pool_id, pos, children):
    return node(name, pos=pos, comps=[comp("EffectMoveAutoDelete", ID=pool_id)],
                children=children)


def one_shot(name, pos, children, self_destroy=True):
    comps = [comp("EffectSelfDestroy")] if self_destroy else []
    return node(name, pos=pos, comps=comps, children=children)


def monster_hit():
    return pooled("eff_monhit", 1, (0.0, 6.9, -2.3), [
        ps("flash", ADD, "flare", (0.12, 0.12), (1, 0.95, 0.75, 1), (1, 0.55, 0.2, 0), 1.0, 1.6,
           burst=1),
        ps("sparks", ADD, "spark", (0.3, 0.5), (1, 0.95, 0.5, 1), (1, 0.45, 0.1, 0), 0.5, 0.15,
           burst=7, speed=5, speed_max=9, drag=5, spin=240),
        ps("stars", ALPHA, "star", (0.4, 0.55), (1, 0.92, 0.3, 1), (1, 0.55, 0.15, 0), 0.4,
           0.2, burst=3, speed=3.5, speed_max=5, cone=55, gravity=0.9, spin=300, rot=UP),
    ])


def monster_die():
    return pooled("eff_mondie", 0, (0.0, 6.9, -2.3), [
        ps("ring", ADD, "ring", (0.35, 0.35), (1, 0.9, 0.6, 1), (1, 0.5, 0.3, 0), 0.5, 3.2,
           burst=1),
        ps("flash", ADD, "glow", (0.2, 0.2), (1, 1, 0.85, 1), (1, 0.7, 0.4, 0), 2.0, 3.0,
           burst=1),
        ps("puff", ALPHA, "puff", (0.5, 0.8), (1, 1, 1, 0.85), (0.9, 0.9, 1, 0), 0.8, 1.8,
           burst=5, speed=2, speed_max=3.2, drag=2.5, spin=60, radius=0.3),
        ps("stars", ALPHA, "star", (0.7, 0.9), (1, 0.9, 0.25, 1), (1, 0.6, 0.2, 0), 0.55, 0.3,
           burst=8, speed=5, speed_max=8, cone=70, gravity=1.2, spin=360, rot=UP),
        ps("hearts", ALPHA, "heart", (0.8, 1.0), (1, 0.4, 0.55, 1), (1, 0.5, 0.7, 0), 0.5, 0.35,
           burst=4, speed=3, speed_max=4.5, cone=35, drag=1.0, rot=UP),
    ])


def coin_change(name, pool_id, colour):
    c1 = tuple(colour) + (1.0,)
    c0 = tuple(colour) + (0.0,)
    return pooled(name, pool_id, (0.0, 0.0, 0.0), [
        ps("glow", ADD, "glow", (0.4, 0.4), c1, c0, 1.0, 2.0, burst=1, pos=(0, 0.35, 0)),
        ps("ring", ADD, "ring", (0.35, 0.35), (1, 1, 1, 1), c0, 0.4, 2.0, burst=1,
           pos=(0, 0.35, 0)),
        ps("shine", ADD, "spark", (0.4, 0.7), (1, 1, 0.9, 1), c0, 0.45, 0.1, burst=8, speed=1.5,
           speed_max=3.5, cone=40, drag=1.5, spin=200, rot=UP, pos=(0, 0.2, 0)),
    ])


def figure_drop():
    return one_shot("eff_figdrop", (0.0, 0.0, 0.0), [
        ps("ring", ADD, "ring", (0.4, 0.4), (1, 0.95, 0.7, 1), (1, 0.7, 0.3, 0), 0.5, 4.5,
           burst=1),
        ps("dust", ALPHA, "puff", (0.6, 0.9), (1, 0.97, 0.9, 0.8), (1, 1, 1, 0), 0.8, 2.0,
           burst=8, speed=2.5, speed_max=4, cone=80, drag=3, spin=50, rot=UP),
        ps("stars", ALPHA, "star", (0.7, 0.9), (1, 0.95, 0.4, 1), (1, 0.7, 0.2, 0), 0.5, 0.25,
           burst=6, speed=5, speed_max=7, cone=35, gravity=1.2, spin=300, rot=UP),
    ])


def item_drop():
    return one_shot("eff_itemdrop", (0.0, 0.0, 0.0), [
        ps("glow", ADD, "glow", (0.5, 0.5), (0.7, 0.9, 1, 0.9), (0.5, 0.8, 1, 0), 1.6, 2.6,
           rate=3, duration=1.2),
        ps("twinkle", ADD, "spark", (0.35, 0.55), (1, 1, 1, 1), (0.6, 0.9, 1, 0), 0.5, 0.1,
           rate=14, duration=1.2, speed=0.6, speed_max=1.4, radius=0.5, spin=200, rot=UP),
    ])


def puzzle_hit():
    # Below a jewel of the puzzle machine, in its units (a jewel is 2 across).
    return one_shot("eff_puzzlehit", (0.0, 0.0, -0.1), [
        ps("glow", ADD, "flare", (0.3, 0.3), (1, 1, 0.8, 1), (1, 0.8, 0.3, 0), 2.2, 3.6,
           burst=1),
        ps("sparks", ADD, "spark", (0.35, 0.5), (1, 1, 0.7, 1), (1, 0.6, 0.2, 0), 1.1, 0.2,
           burst=6, speed=6, speed_max=9, drag=4, spin=200),
    ], self_destroy=False)


def side_up(name, x):
    return node(name, pos=(x, 0.1, 1.5), active=False, children=[
        ps("dust", ALPHA, "puff", (0.5, 0.8), (0.95, 0.95, 1, 0.7), (1, 1, 1, 0), 0.7, 1.4,
           rate=16, duration=0.6, speed=1.2, speed_max=2.2, cone=25, drag=1.5, radius=3.2,
           spin=40, rot=UP, maxp=40),
        ps("sparks", ADD, "spark", (0.4, 0.7), (0.7, 0.9, 1, 1), (0.4, 0.7, 1, 0), 0.4, 0.1,
           rate=20, duration=0.6, speed=2.5, speed_max=4, cone=20, radius=3.2, spin=200,
           rot=UP, maxp=30),
    ])


def effect_group():
    me = "/effectgroup/"
    mgr = comp("EffectManager", MonsterDieEffect=me + "eff_mondie",
               MonsterHitEffect=me + "eff_monhit", FigureDropEffect=me + "eff_figdrop",
               Coin5Effect=me + "eff_coin5", CoinBigEffect=me + "eff_coinbig",
               ItemDropEffect=me + "eff_itemdrop", SideUpEffectL="/effect_sideup/sideup_l",
               SideUpEffectR="/effect_sideup/sideup_r", PuzzleHitEffect=me + "eff_puzzlehit")
    return [
        node("effectgroup", comps=[mgr], children=[
            monster_die(), monster_hit(), coin_change("eff_coinbig", 2, (1.0, 0.8, 0.2)),
            coin_change("eff_coin5", 3, (0.45, 1.0, 0.6)), figure_drop(), item_drop(),
            puzzle_hit()]),
        node("effect_sideup", children=[side_up("sideup_l", -3.55), side_up("sideup_r", 3.55)]),
    ]


# The pay-out pop-ups (UI units, see ui.py), below "scr_coindrop" at the field's front edge.

def _label(text, size, colour):
    return comp("UILabel", text=text, characterSize=float(size),
                color=[float(v) for v in colour] + [1.0] * (4 - len(colour)), alignment="center",
                outline=True)


def _glow_sprite(size, colour):
    return comp("UISprite", texture=SHEET, size=[float(size[0]), float(size[1])],
                color=[float(v) for v in colour], lowerLeftPixel=[0.0, 63.0],
                pixelDimensions=[64.0, 64.0], textureSize=[256.0, 256.0])


def coin_drop_children():
    kids = [node("eff_coindrop", pos=(0, 1.5, 0.2), comps=[_glow_sprite((48, 9),
                                                                       (1, 0.85, 0.3, 1))])]
    for i in range(3):
        kids.append(node(f"t_cd{i}", pos=(0, 8, -0.2), comps=[
            _label("", 6.5, (1.0, 0.95, 0.35)), comp("EffectCoinDropText")]))
    # Each item text's picture flies to the menu button (47, 63): it ends at the panel's
    # scr_coindrop + text + (target + text), the text having risen 28 in its 2 s.
    for i, x in enumerate((-13.0, 13.0)):
        risen = (x, 12.0 + 28.0)
        target = (47.0 - 2 * risen[0], 63.0 + 47.0 - 2 * risen[1], 0.0)
        kids.append(node(f"t_item{i}", pos=(x, 12, -0.3), comps=[
            _label("", 4.5, (1.0, 1.0, 1.0)),
            comp("EffectItemDropText", childpic="pic", m_targetpos=list(target))],
            children=[node("pic", pos=(0, 8, -0.05), comps=[
                comp("UISprite", texture="ui/payout", size=[11.0, 11.0], color=[1, 1, 1, 1],
                     lowerLeftPixel=[0.0, 127.0], pixelDimensions=[128.0, 128.0],
                     textureSize=[2048.0, 256.0])])]))
    return kids


def _rays(size, colour):
    return comp("UISprite", texture="ui/rays", size=[float(size[0]), float(size[1])],
                color=[float(v) for v in colour])


def _bar(size, colour):
    import ui_atlas
    c = comp("UISprite", texture="ui/white", size=[float(size[0]), float(size[1])],
             color=[float(v) for v in colour])
    c.update(ui_atlas.sprite("bar"))
    return c


def boss_banner():
    """Slides in from below, the word pulsing and a warning light blinking behind it."""
    return node("evt_bossmode", pos=(0, -20, 0), active=False, comps=[
        _bar((86, 18), (0.45, 0.04, 0.08, 1))], children=[
        node("glow", pos=(0, 0, 0.3), comps=[_glow_sprite((120, 46), (1, 0.25, 0.1, 0.9)),
                                             comp("SimpleTweenAlpha", TimeValue=0.45,
                                                  AphaValue=0.2)]),
        node("frame", pos=(0, 0, 0.1), comps=[_bar((90, 22), GOLD + (1.0,))]),
        node("text", pos=(0, 0.3, -0.1), comps=[
            # The localized word, inside the warning lights.
            dict(_label("BOSS", 10, (1.0, 0.92, 0.35)), box=[60.0, 14.0]),
            strindex.comp_for("BossBanner"),
            comp("SimpleTweenScale", TimeValue=0.3, ScaleValue=1.15)]),
        node("warn_l", pos=(-34, 0, -0.1), comps=[
            _label("!", 10, (1.0, 0.4, 0.2)), comp("SimpleTweenOnOff", TimeValue=0.25)]),
        node("warn_r", pos=(34, 0, -0.1), comps=[
            _label("!", 10, (1.0, 0.4, 0.2)), comp("SimpleTweenOnOff", TimeValue=0.25)]),
    ])


def levelup_banner(panel_comp):
    """Pops in (its panel's show), with light rays breathing behind and a pulsing word."""
    return node("evt_levelup", pos=(0, 20, 0), active=False, comps=[
        _bar((76, 18), (0.1, 0.35, 0.85, 1)), panel_comp], children=[
        node("rays", pos=(0, 0, 0.3), comps=[_rays((70, 70), (1, 0.9, 0.5, 0.85)),
                                             comp("SimpleTweenAlpha", TimeValue=0.6,
                                                  AphaValue=0.3),
                                             comp("SimpleTweenScale", TimeValue=0.6,
                                                  ScaleValue=1.2)]),
        node("frame", pos=(0, 0, 0.1), comps=[_bar((80, 22), GOLD + (1.0,))]),
        node("text", pos=(0, 0.3, -0.1), comps=[
            dict(_label("LEVEL UP!", 9, (1.0, 1.0, 1.0)), box=[70.0, 14.0]),
            strindex.comp_for("LevelUpBanner"),
            comp("SimpleTweenScale", TimeValue=0.35, ScaleValue=1.1)]),
    ])


def _find(n, names):
    for c in n.get("children", []):
        if c.get("name") == names[0]:
            return c if len(names) == 1 else _find(c, names[1:])
    return None


def decorate(roots):
    """Adds the animators and pop-up scripts to nodes the other builders made."""
    by_name = {r["name"]: r for r in roots}
    rail = _find(by_name["house"], ["rail"])
    rail.setdefault("components", []).append(comp("uvScroll"))
    for i, cloud in enumerate(by_name["cloudgroup"]["children"]):
        cloud.setdefault("components", []).append(
            comp("GameCloudMove", m_speedmin=0.25 + 0.1 * i, m_speedmax=0.9 + 0.15 * i))
    panel = _find(by_name["UICamera"], ["PanelManager", "PlayPanel"])
    coindrop = _find(panel, ["scr_coindrop"])
    coindrop.setdefault("components", []).append(comp("EffectCoinDrop"))
    coindrop["children"] = coin_drop_children()
    for n in coin_drop_children_all(coindrop):
        n["layer"] = 9
    monhit = _find(panel, ["t_monhit"])
    monhit["components"].append(comp("EffectMonsterHitText"))
    monhit["components"][0]["characterSize"] = 9.0
    monhit["components"][0]["outline"] = True
    return roots


def coin_drop_children_all(n):
    out = []
    for c in n.get("children", []):
        out.append(c)
        out.extend(coin_drop_children_all(c))
    return out
