"""The game's own components on the scene's objects, by role. Only types that exist in the
build may appear: the loader refuses unknown ones."""

from nodes import comp

PLAY_PANEL = "/UICamera/PanelManager/PlayPanel"


def components():
    return {
        "detector": [comp("CheckHitScript")],
        "bottom": [comp("BottomScript", m_itemtimescript=PLAY_PANEL + "/h_i_ice")],
        "side": [comp("SideController")],
        "coin": [comp("DropCoinScript")],
        "shot": [comp("ShotObject")],
        "monster_prefab": [comp("Monster")],
        "figure_prefab": [comp("FigureMonster")],
        "item_prefab": [comp("DropGameItem")],
        "monlife": [comp("UIProgressBar", value=0.0, fill="fill")],
        "gamemanager": [comp("GameManager")],
        "controller": [comp("SceneGameWithPuzzle", m_maincamera="/MainCamera",
                            m_jpotcamera="/jackpot_camera", m_uicamera="/UICamera",
                            m_pusher="/house/pusher", m_toucharea="/toucharea",
                            m_targetarea="/targetarea")],
        "ui": {
            "payflier": [comp("PayFlier")],
            "icon": [comp("ItemIconScript")],
            "u_myitemlist": [comp("MyItemListScript")],
            "t_msg": [comp("MsgScript")],
            "puzzlehit": [comp("PuzzleHitScript")],
            "MsgPanel": [comp("MsgWindow")],
            "ShopPanel": [comp("ShopScript")],
            "MenuPanel": [comp("MenuScript")],
        },
    }
