"""Where the game scene's pieces stand. Field coordinates: x across (+x is the player's left,
as the camera looks back from the front), y up, z from the rail (-3) to the front (+z). The
cabinet "/house" sits at the origin, so field coordinates are world coordinates.

The numbers the game's code uses are fixed (rail y 6.1 z -3, coins laid at y 0.117, shots
from y 1.327 z 10.897 aimed at y 7.478 z -3, drops at the queue heights); the rest is chosen
here so that those numbers work physically."""

import math

# Coin: a 0.9-wide, 0.2-thick disc lying flat, with the collision margin the physics bench
# (bench/pusher_physics.cpp) settled on. The floor top sits so that a laid coin (centre at
# y 0.117) rests exactly on it.
COIN_RADIUS = 0.45
COIN_HEIGHT = 0.2
COIN_MARGIN = 0.04          # Bullet cuts a cylinder's margin to 10 % of its half height
COIN_MASS = 1.0
COIN_REST_Y = 0.117
FLOOR_TOP = COIN_REST_Y - COIN_HEIGHT / 2

# The table: x in [-3.6, 3.6], from under the pusher at the back to the front edge at z 7.2.
FIELD_HALF_X = 3.6
FIELD_FRONT_Z = 7.2
FIELD_BACK_Z = -10.0

# The pusher: a 0.5-high block moving along z under the back wall. Its front face strokes
# from z -3.0 (behind the wall face, so coins that rode back on its top are held by the wall
# and drop off in front of it) to z 1.25, just short of the first laid row (z 1.75), on a
# cosine-shaped stroke. Everything dropped behind that line is shoved up to the laid coins.
PUSHER_HEIGHT = 0.5
PUSHER_LENGTH = 6.0
PUSHER_HALF_X = 3.55
PUSHER_FACE_BACK = -3.0
PUSHER_FACE_FRONT = 1.25
PUSHER_PERIOD = 4.0

# The back wall above the pusher: its face at z -2.6 stops coins riding back on the pusher;
# the gap above the pusher is thinner than a coin. The rail runs along its top.
BACK_WALL_FACE = -2.6
BACK_WALL_GAP = 0.04
RAIL_Y = 6.1
RAIL_Z = -3.0
BACK_WALL_TOP = RAIL_Y - 0.2

# Fixed guards along the sides from the back to z 4.5: nothing falls off beside the pusher,
# and the open rest of the sides takes about a quarter of what leaves a full field. Measured
# with a coin dropped on the queue line every 0.6 s once the field has filled: 73 % of what
# leaves goes over the front; with guards along the pusher only (to z 1.25) 22 %, with guards
# to the front edge 100 %. The wall item closes the open part.
GUARD_END = 4.5
GUARD_THICK = 0.2
GUARD_HEIGHT = 1.5

# Side walls (wall item): rise from below the table edge to 1.2 above it, along the open part
# of the sides.
SIDE_WALL_X = FIELD_HALF_X + 0.15
SIDE_WALL_THICK = 0.3
SIDE_WALL_DOWN = -1.9
SIDE_WALL_TIME = 0.8

# Edge detectors: solid slabs 1 below the table; "hit_ok" under the front edge, the sides
# under the side edges (a little apart, so a falling coin meets one of them first).
DETECTOR_TOP = -1.0
SIDE_DETECTOR_INNER = FIELD_HALF_X + 0.05
# What a landing figure flings off the cabinet is lost: on top of the back wall, or on a wide
# floor far below everything.
LOST_FLOOR_TOP = -30.0

# Shots: straight flights (no gravity: at the game's 3 g a heart launched at 25 units/s would
# never climb to the rail), ended by a monster's body or the catcher behind the rail.
SHOT_RADIUS = 0.3
SHOT_START = (1.327, 10.897)   # (y, z)
SHOT_AIM = (7.478, -3.0)       # (y, z)

# Monsters: bodies from 0.1 above the rail to at least 8.0, so the aim height 7.478 is inside.
MONSTER_BODY_BOTTOM = 0.1
LIFEBAR_Y = 2.9

# Main camera: in front of the cabinet, above it, looking back along -z and down.
CAMERA_POS = (0.0, 14.0, 18.0)
CAMERA_PITCH = 38.0
CAMERA_FOV = 60.0
SCREEN = (1080, 1920)


def camera_axes():
    t = math.radians(CAMERA_PITCH)
    forward = (0.0, -math.sin(t), -math.cos(t))
    up = (0.0, math.cos(t), -math.sin(t))
    return forward, up


def depth_of(point):
    """Distance of a point in front of the main camera, along its view axis."""
    f, _ = camera_axes()
    return sum((point[i] - CAMERA_POS[i]) * f[i] for i in range(3))


def on_screen_plane(depth, up_offset):
    """The point at `depth` on the camera's axis, moved `up_offset` along the screen's up."""
    f, u = camera_axes()
    return tuple(CAMERA_POS[i] + depth * f[i] + up_offset * u[i] for i in range(3))


def plane_through_line(y, z):
    """Depth and up offset of the screen-parallel plane through the line (any x, y, z)."""
    _, u = camera_axes()
    d = depth_of((0.0, y, z))
    axis = on_screen_plane(d, 0.0)
    up_offset = (y - axis[1]) * u[1] + (z - axis[2]) * u[2]
    return d, up_offset


# Touch and target areas: both parallel to the screen, so a finger's ray meets them at the
# x under the finger. The touch area lies in the plane through the shot's start line and the
# target area in the plane through the aim line, so a shot flies up the finger's column of
# the screen; the target plane is deeper, behind the whole touch area.
TOUCH_DEPTH, SHOT_LINE_UP = plane_through_line(*SHOT_START)
TARGET_DEPTH, AIM_LINE_UP = plane_through_line(*SHOT_AIM)
# The touch area covers the screen from its bottom edge up to the back of the table.
TOUCH_TOP_FRACTION = 0.52


def half_view_height(depth):
    return depth * math.tan(math.radians(CAMERA_FOV / 2))


AREA_THICKNESS = 0.2


def touch_area_box():
    """(centre, size) of the touch area in its own (camera-aligned) axes. Its face towards the
    camera lies in the plane, so that is where rays meet it."""
    h = half_view_height(TOUCH_DEPTH)
    # Deep enough for the view a 9:21 phone opens below (the main camera keeps the width).
    bottom = -h * 1.4
    top = -h + 2 * h * TOUCH_TOP_FRACTION
    width = 2 * h * SCREEN[0] / SCREEN[1] * 1.1
    centre = on_screen_plane(TOUCH_DEPTH + AREA_THICKNESS / 2, (bottom + top) / 2)
    return centre, (width, top - bottom, AREA_THICKNESS)


def target_area_box():
    h = half_view_height(TARGET_DEPTH)
    centre = on_screen_plane(TARGET_DEPTH + AREA_THICKNESS / 2, AIM_LINE_UP)
    return centre, (8 * h, 8 * h, AREA_THICKNESS)


# The jewel puzzle: a board facing the main camera at the right of the screen, beside the back
# of the field, below the menu buttons. Its root's local units are the game's (jewels 2 wide,
# cells 2 apart, the 4 x 4 board 8 across); the root's scale fits them to BOARD_UI units of
# the UI (10 screen pixels each on the default screen). Drop-in points sit one and a half cells
# above the top row, so the mirrored drop-out points lie as far below the bottom row.
BOARD_UI_CENTRE = (41.0, 30.0)
BOARD_UI = 22.0
BOARD_DEPTH = 10.0
BOARD_CELL = 2.0
BOARD_DROP_Y = 6.0
# The door slides off to the right to open; its closed place covers the board.
DOOR_OPEN_UI = 27.0


def ui_to_world(ux, uy, depth):
    """The world point at `depth` in front of the main camera that the UI point (ux, uy) covers
    on the default screen (UI units: 96 from the centre to the top edge)."""
    f, u = camera_axes()
    right = (-1.0, 0.0, 0.0)  # the camera looks back along -z
    per_unit = half_view_height(depth) / 96.0
    return tuple(CAMERA_POS[i] + depth * f[i] + uy * per_unit * u[i] + ux * per_unit * right[i]
                 for i in range(3))


def ui_length(units, depth):
    return units * half_view_height(depth) / 96.0


def board_scale():
    return ui_length(BOARD_UI, BOARD_DEPTH) / (4 * BOARD_CELL + 0.6)


# The jackpot roulette: a drum of 18 prize sectors turning about its upright axis, seen by the
# roulette camera, far below the cabinet. The body starts swung 70 degrees and the lever's pull
# swings it upright, so the drum rests upright with the drawn sector facing the pointer.
JACKPOT_CAMERA_POS = (0.0, -300.0, 0.0)
JACKPOT_BODY_DISTANCE = 10.5
JACKPOT_BODY_START_Z = -70.0
DRUM_RADIUS = 2.0
DRUM_HEIGHT = 1.6
SECTOR_HEIGHT = 1.4
