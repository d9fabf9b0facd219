"""The first campaign's level table, one line per level entry.

Each line: id; stage; lineages; protectees; three-star thresholds; initial
board ranges; entrance per turn; added packedness; then casters and waves
(each wave enemy as kind/delay/mhp). waves.py turns this into waves.xml.
"""

LEVELS = """
0: stage 2; sk 0 1 0; vip 0 1 0; stmvs 200; sttier 3; stviph 30; ib 2-2 0-0 2-2 1-1 0-0; eypt 4; ap 0. wave 0: 1/0/0, 1/12/0, 1/20/0.
1: stage 1; sk 3 4 3; vip 0 2 0; stmvs 200; sttier 4; stviph 80; ib 2-2 2-2 2-2 0-0 0-0; eypt 4; ap 0. wave 0: 1/0/0; wave 1: 1/0/0, 1/4/0, 2/20/0.
2: stage 0; sk 2 2 2; vip 0 1 0; stmvs 190; sttier 3; stviph 80; ib 2-2 2-2 1-1 0-0 0-0; eypt 4; ap 0. wave 0: 1/0/0, 1/7/0, 2/15/0; wave 1: 8/0/0, 8/15/0; wave 2: 3/0/0.
3: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
4: stage 2; sk 1 4 4; vip 1 0 0; stmvs 240; sttier 4; stviph 80; ib 1-2 1-2 0-0 1-1 0-0; eypt 4; ap 0. Casters: 4 (showup 45/45, turnstocast 5, turnstohide 5, reappear 15/20, mhp 0); 4 (showup 80/80, turnstocast 5, turnstohide 5, reappear 15/20, mhp 0). wave 0: 3/0/0, 2/0/0; wave 1: 13/0/0.
5: stage 1; sk 3 3 3; vip 2 0 0; stmvs 200; sttier 5; stviph 82; ib 4-4 4-4 1-1 1-1 1-1; eypt 4; ap 0. wave 0: 11/0/0; wave 1: 11/0/0; wave 2: 2/0/0, 1/0/0, 2/5/0, 1/5/0; wave 3: 1/0/0, 1/0/0, 1/0/0, 1/0/0.
6: stage 3; sk 0 0 0; vip 0 4 0; stmvs 225; sttier 4; stviph 100; ib 5-5 5-5 3-4 1-1 1-1; eypt 4; ap 0. Casters: 6 (showup 35/35, turnstocast 1, turnstohide 3, reappear 10/10, mhp 0). wave 0: 9/0/6, 9/5/6; wave 1: 9/0/6, 9/5/6, 9/15/6.
7: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
8: stage 0; sk 1 1 3; vip 0 3 0; stmvs 260; sttier 5; stviph 100; ib 3-3 1-1 0-0 0-0 1-1; eypt 4; ap 0. Casters: 4 (showup 40/40, turnstocast 5, turnstohide 6, reappear 30/30, mhp 0); 15 (showup 60/60, turnstocast 5, turnstohide 4, reappear 40/40, mhp 0); 14 (showup 80/80, turnstocast 5, turnstohide 2, reappear 50/50, mhp 0). wave 0: 7/0/0; wave 1: 2/0/0; wave 2: 3/0/0; wave 3: 12/0/0; wave 4: 10/0/0.
9: stage 2; sk 2 0 0; vip 3 0 0; stmvs 250; sttier 5; stviph 80; ib 7-7 4-4 0-0 0-0 0-0; eypt 4; ap 0. wave 0: 10/20/0, 12/20/0; wave 1: 11/4/0, 11/20/0; wave 2: 2/1/0, 2/0/0, 2/2/0, 2/3/0.
10: stage 1; sk 1 3 3; vip 1 0 2; stmvs 260; sttier 5; stviph 85; ib 0-0 1-1 4-4 3-3 0-0; eypt 4; ap 0. Casters: 5 (showup 44/45, turnstocast 1, turnstohide 1, reappear 18/26, mhp 0). wave 0: 2/2/0, 2/4/0, 2/7/0; wave 1: 8/2/0, 8/4/0, 8/7/0; wave 2: 3/0/0, 3/9/0, 3/20/0.
11: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
12: stage 3; sk 4 4 4; vip 3 0 4; stmvs 316; sttier 5; stviph 100; ib 2-2 2-2 2-2 2-2 3-3; eypt 4; ap 0. wave 0: 13/9/0, 2/0/0; wave 1: 13/0/0, 13/1/0, 13/2/0; wave 2: 10/0/0, 10/4/0, 2/1/0, 2/5/0.
13: stage 1; sk 2 0 0; vip 1 0 0; stmvs 275; sttier 5; stviph 100; ib 2-3 2-3 1-3 1-2 1-1; eypt 4; ap 0. Casters: 6 (showup 25/30, turnstocast 3, turnstohide 5, reappear 15/25, mhp 10). wave 0: 8/0/0, 9/5/0, 8/15/0; wave 1: 7/0/0, 3/9/0, 7/20/0; wave 2: 3/7/0, 8/0/0, 8/12/0.
14: stage 0; sk 5 5 5; vip 2 0 4; stmvs 325; sttier 5; stviph 100; ib 2-3 1-2 3-3 2-2 1-1; eypt 4; ap 0. Casters: 4 (showup 25/32, turnstocast 4, turnstohide 4, reappear 23/29, mhp 12); 14 (showup 36/44, turnstocast 3, turnstohide 3, reappear 24/30, mhp 12). wave 0: 3/0/0, 3/7/0; wave 1: 10/0/0, 8/4/0; wave 2: 11/5/0, 12/0/0.
15: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
16: stage 2; sk 1 2 3; vip 3 0 0; stmvs 260; sttier 4; stviph 100; ib 2-2 2-2 3-3 2-2 1-1; eypt 4; ap 0. Casters: 4 (showup 10/10, turnstocast 1, turnstohide 0, reappear 25/25, mhp 0); 15 (showup 8/8, turnstocast 1, turnstohide 0, reappear 30/30, mhp 0). wave 0: 2/0/0, 3/9/0; wave 1: 1/0/0, 3/9/0; wave 2: 2/0/0, 2/0/0; wave 3: 2/0/0, 3/5/0.
17: stage 1; sk 1 1 1; vip 3 2 4; stmvs 200; sttier 5; stviph 100; ib 3-3 3-3 10-10 0-0 0-0; eypt 4; ap 0. Casters: 4 (showup 25/25, turnstocast 3, turnstohide 3, reappear 12/16, mhp 12). wave 0: 1/0/0, 1/1/0, 1/2/0; wave 1: 2/0/0, 2/1/0, 2/2/0; wave 2: 11/0/0, 11/1/0.
18: stage 3; sk 4 3 3; vip 0 3 0; stmvs 340; sttier 5; stviph 100; ib 2-2 3-3 4-4 2-2 0-0; eypt 4; ap 0. wave 0: 12/0/0, 12/0/0, 7/2/0, 7/2/0; wave 1: 10/0/0, 9/5/0, 10/15/0, 7/20/0; wave 2: 13/7/0, 13/0/0, 13/0/0, 7/20/0.
19: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. Casters: 6 (showup 30/35, turnstocast 5, turnstohide 5, reappear 45/55, mhp 0). wave 0: 12/0/0, 12/5/0, 12/15/0; wave 1: 8/0/0, 8/4/0, 8/9/0; wave 2: 11/0/0.
20: stage 0; sk 1 1 0; vip 1 0 3; stmvs 400; sttier 5; stviph 90; ib 3-3 2-2 4-4 2-3 2-2; eypt 4; ap 0. wave 0: 7/0/0, 7/3/0, 7/15/0, 3/20/0; wave 1: 8/0/0, 8/1/0, 8/15/0, 8/20/0; wave 2: 12/0/0, 9/3/0, 12/7/0, 9/12/0; wave 3: 11/0/0, 1/4/0, 1/4/0, 11/12/0.
21: stage 3; sk 0 4 1; vip 0 4 0; stmvs 315; sttier 4; stviph 100; ib 2-3 2-3 3-4 2-2 2-2; eypt 4; ap 0. Casters: 15 (showup 45/50, turnstocast 5, turnstohide 3, reappear 20/25, mhp 0); 14 (showup 50/60, turnstocast 5, turnstohide 3, reappear 20/25, mhp 0). wave 0: 8/0/0, 10/20/0; wave 1: 3/0/0, 3/12/0; wave 2: 9/0/0, 11/15/0.
22: stage 1; sk 2 3 2; vip 1 0 0; stmvs 390; sttier 5; stviph 100; ib 2-2 2-2 3-3 3-3 2-2; eypt 4; ap 0. Casters: 4 (showup 50/55, turnstocast 7, turnstohide 3, reappear 35/35, mhp 12). wave 0: 13/0/0, 7/7/0; wave 1: 13/0/0, 13/0/0; wave 2: 13/0/0, 13/20/0, 2/7/0.
23: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
24: stage 3; sk 4 1 1; vip 3 0 0; stmvs 360; sttier 5; stviph 100; ib 1-2 2-3 3-3 1-1 2-2; eypt 4; ap 0. Casters: 6 (showup 40/45, turnstocast 8, turnstohide 3, reappear 22/28, mhp 12). wave 0: 2/0/0, 10/20/0, 1/0/0; wave 1: 12/0/0, 12/5/0, 12/15/0; wave 2: 7/0/0, 10/4/0, 7/12/0; wave 3: 3/0/0, 2/0/0, 3/20/0.
25: stage 2; sk 2 2 2; vip 1 3 2; stmvs 290; sttier 5; stviph 100; ib 1-1 1-2 2-4 1-1 0-0; eypt 4; ap 0. wave 0: 11/0/0, 11/20/0, 11/9/0; wave 1: 11/0/0, 11/0/0, 11/15/0, 11/15/0.
26: stage 0; sk 5 3 0; vip 1 0 0; stmvs 320; sttier 5; stviph 100; ib 1-2 1-2 4-4 3-3 1-1; eypt 4; ap 0. Casters: 14 (showup 35/45, turnstocast 4, turnstohide 2, reappear 30/35, mhp 10); 15 (showup 40/48, turnstocast 4, turnstohide 2, reappear 34/44, mhp 10). wave 0: 12/0/0, 13/9/0; wave 1: 8/0/0, 10/7/0; wave 2: 11/0/0, 11/12/0.
27: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
28: stage 3; sk 5 4 5; vip 0 2 3; stmvs 340; sttier 5; stviph 100; ib 2-2 1-1 4-4 3-3 1-1; eypt 4; ap 0. Casters: 15 (showup 20/27, turnstocast 4, turnstohide 5, reappear 15/20, mhp 12). wave 0: 2/0/0, 1/7/0, 2/12/0; wave 1: 13/0/0, 2/0/0, 13/15/0; wave 2: 13/0/0, 13/20/0, 13/9/0.
29: stage 1; sk 1 3 0; vip 0 0 4; stmvs 350; sttier 5; stviph 100; ib 1-1 1-1 3-3 3-3 2-2; eypt 4; ap 0. wave 0: 12/0/0, 3/9/0, 12/20/0; wave 1: 8/0/0, 10/0/0, 10/20/0; wave 2: 11/0/0, 11/4/0, 11/12/0, 11/20/0.
30: stage 2; sk 2 1 5; vip 1 0 0; stmvs 320; sttier 5; stviph 100; ib 1-1 2-2 3-3 2-2 2-2; eypt 4; ap 0. Casters: 14 (showup 29/37, turnstocast 7, turnstohide 5, reappear 25/29, mhp 16). wave 0: 7/0/0, 8/7/0, 7/20/0; wave 1: 2/0/0, 2/9/0, 3/20/0; wave 2: 7/0/0, 7/7/0, 10/20/0.
31: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. No waves.
32: stage 0; sk 5 0 5; vip 0 0 2; stmvs 200; sttier 5; stviph 100; ib 2-2 2-2 5-5 0-0 1-1; eypt 4; ap 0. Casters: 15 (showup 20/22, turnstocast 3, turnstohide 3, reappear 15/18, mhp 14). wave 0: 13/0/0, 13/0/0, 13/0/0.
33: stage 1; sk 4 2 0; vip 0 2 0; stmvs 280; sttier 5; stviph 100; ib 2-2 2-2 4-4 3-3 1-1; eypt 4; ap 0. Casters: 5 (showup 20/30, turnstocast 5, turnstohide 4, reappear 18/25, mhp 10). wave 0: 12/0/0, 9/4/0, 12/12/0; wave 1: 7/0/0, 8/5/0, 7/15/0; wave 2: 10/0/0, 11/7/0, 10/20/0.
34: stage 0; sk 4 2 2; vip 3 0 4; stmvs 500; sttier 5; stviph 100; ib 4-4 4-4 6-6 0-0 0-0; eypt 4; ap 0. wave 0: 1/0/0, 2/0/0, 3/0/0; wave 1: 7/0/0, 9/0/0, 8/0/0; wave 2: 12/0/0, 10/3/0, 11/9/0, 13/15/0; wave 3: 10/0/12, 10/0/12, 10/0/12, 10/0/12; wave 4: 11/0/14, 11/0/14, 11/0/14, 11/0/14.
35: stage 0; sk 2 2 2; vip 0 0 0; stmvs 0; sttier 0; stviph 0; ib 0-0 0-0 0-0 0-0 0-0; eypt 4; ap 0. wave 0: 2/0/0, 2/1/0, 2/2/0, 2/3/0.
"""
