// The save record classes as the runtime's binary formatter sees them, and a
// small command-line tool used by the save tests as an outside reference:
//   sample SEED FILE   builds a varied record from SEED and writes it to FILE
//   dump FILE          reads FILE and prints the record as JSON
// The JSON form is the save tool's: field names in declaration order, nested
// records as objects, lists as arrays, the quality setting by name, floats in
// round-trip form with NaN / Infinity / -Infinity as strings.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public class GameManager {
    public enum QualitySettings { UNSET, LOW, MEDIUM, HIGH }
}

[Serializable]
public class LevelProgress {
    public string levelID;
    public bool objective_completed;
    public bool objective_enemiesKilled;
    public bool objective_timerBeat;
    public bool objective_hpBeat;
    public float finishTime;
    public int numStars;
    public List<int> coinsCollected;
}

[Serializable]
public class CharacterUpgrades {
    public int movementSpeed;
    public int attackRate;
    public int abilityEffect;
    public int ability2Effect;
    public int powerDuration;
    public int hitpointsEffect;
    public int attackDamage;
    public int critChance;
    public int coins;
    public int units;
}

[Serializable]
public class VehicleUpgrades {
    public int characterID;
    public int HITPOINTS;
    public int SPINNING;
    public int MOVEMENT;
    public int BATTERY;
}

[Serializable]
public class CharacterItems {
    public int units;
}

[Serializable]
public class ArcadeData {
    public float highscoreTank;
    public float highscoreSniper;
    public float highscoreRifle;
    public float dailyBestTank;
    public float dailyBestSniper;
    public float dailyBestRifle;
}

[Serializable]
public class ProfileData {
    public bool publicResults;
    public string playerName;
    public string playerGUID;
    public int playerCharacterID;
    public int numCoins;
    public int xp;
}

[Serializable]
public class SettingsData {
    public bool showNotifications;
    public bool vibrate;
    public bool fixedJoysticks;
    public bool musicMuted;
    public bool soundMuted;
    public bool vibrateOnHitDisabled;
    public bool vibrateOnSecretsDisabled;
    public bool hideBlood;
}

[Serializable]
public class TutorialsData {
    public bool vehicleTutorialCompleted;
    public bool basicTutorialCompleted;
    public bool vehicleExitTutorialCompleted;
    public bool vehicleBoostTutorialCompleted;
    public bool vehicleBoost2TutorialCompleted;
    public bool joystickAimTutorialCompleted;
    public bool grenadeTutorialCompleted;
    public bool spawnTutorialCompleted;
    public bool sniperTutorialCompleted;
    public bool sniperTutorial2Completed;
    public bool nukeTutorialCompleted;
    public bool upgradeTutorialCompleted;
    public bool freezeTutorialCompleted;
    public int loadingHintID;
    public int loadingScreenID;
}

[Serializable]
public class PlayerData {
    public List<LevelProgress> levels_RIFLE;
    public List<LevelProgress> levels_TANK;
    public List<LevelProgress> levels_SNIPER;
    public List<LevelProgress> levels_CAMPAIGN;
    public List<int> unlockedVehicles;
    public List<VehicleUpgrades> vehicleUpgrades;
    public CharacterUpgrades characterUpgrades_RIFLE;
    public CharacterUpgrades characterUpgrades_TANK;
    public CharacterUpgrades characterUpgrades_SNIPER;
    public CharacterItems characterItems;
    public int areasUnlocked;
    public int lastAreaPlayed;
    public int dailyBestResetDay;
    public int dailyAwardDate;
    public int numAwardsALL;
    public int numAwardsMONTH;
    public int numAwardsWEEK;
    public int numAwardsDAY;
    public int adCount;
    public int adDay;
    public int adYear;
    public int startDay;
    public bool notificationShowed;
    public int[] awards;
    public int awardDate;
    public bool firstPowerUsed;
    public ArcadeData arcadeData;
    public ProfileData profileData;
    public SettingsData settingsData;
    public TutorialsData TutorialsData;
    public bool qualitySettingsFinal;
    public GameManager.QualitySettings qualitySettings;
    public int VERSION;
}

// A small deterministic generator, so that a seed gives the same record on
// every machine and every runtime version.
class Rng {
    ulong state;
    public Rng(int seed) { state = (ulong)(uint)seed * 0x9E3779B97F4A7C15UL + 0x632BE59BD9B4E019UL; }
    public uint Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (uint)(state >> 16);
    }
    public int Range(int lo, int hiExclusive) { return lo + (int)(Next() % (uint)(hiExclusive - lo)); }
    public bool Bool() { return (Next() & 1) == 1; }
    public T Pick<T>(T[] items) { return items[Range(0, items.Length)]; }
}

static class Sample {
    static readonly int[] listLengths = { 0, 1, 4, 5, 50, 8, 9, 17, 3 };
    static readonly string[] names = {
        "Player_42", "Ünïcødé Jäger", "игрок", "プレイヤー", "\U0001F3AEgamer\U0001F680", "quote\"back\\slash",
        "tab\tnew\nline\u0001", "", "Player_999", "عربي", "\u00A0space\u2028sep"
    };
    static readonly float[] floats = {
        0f, -1f, 1f, 0.1f, -0.5f, 12.375f, 3.4028235e38f, -3.4028235e38f, 1.401298e-45f, 1.17549435e-38f,
        123456.79f, -98.6f, 1e-7f, 16777217f, 0.33333334f, 2.5e10f
    };
    static readonly int[] ints = { 0, 1, -1, 7, 42, -17, 365, 366, int.MaxValue, int.MinValue, 1000000, -123456 };

    // Every string goes through the intern pool, so equal texts are one
    // object, as literals are in the game.
    static string S(string s) { return string.Intern(s); }

    static float F(Rng r, int seed) {
        if (seed % 5 == 4 && r.Range(0, 6) == 0) return r.Pick(new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity });
        if (r.Bool()) return r.Pick(floats);
        return (r.Range(-100000, 100000)) / 64f;
    }

    static int I(Rng r) { return r.Bool() ? r.Pick(ints) : r.Range(-1000, 1000); }

    static List<int> IntList(Rng r, int n) {
        var list = new List<int>();
        for (int i = 0; i < n; i++) list.Add(I(r));
        return list;
    }

    static List<LevelProgress> Levels(Rng r, int seed, string prefix, int n) {
        var list = new List<LevelProgress>();
        for (int i = 0; i < n; i++) {
            var p = new LevelProgress();
            p.levelID = S(r.Range(0, 10) == 0 ? r.Pick(names) : prefix + (i + 1).ToString(CultureInfo.InvariantCulture));
            p.objective_completed = r.Bool();
            p.objective_enemiesKilled = r.Bool();
            p.objective_timerBeat = r.Bool();
            p.objective_hpBeat = r.Bool();
            p.finishTime = F(r, seed);
            p.numStars = r.Range(0, 4);
            p.coinsCollected = IntList(r, r.Range(0, 7));
            list.Add(p);
        }
        return list;
    }

    static CharacterUpgrades Upgrades(Rng r) {
        var u = new CharacterUpgrades();
        u.movementSpeed = I(r); u.attackRate = I(r); u.abilityEffect = I(r); u.ability2Effect = I(r);
        u.powerDuration = I(r); u.hitpointsEffect = I(r); u.attackDamage = I(r); u.critChance = I(r);
        u.coins = I(r); u.units = I(r);
        return u;
    }

    static string Guid(Rng r) {
        var sb = new StringBuilder();
        for (int i = 0; i < 16; i++) {
            if (i == 4 || i == 6 || i == 8 || i == 10) sb.Append('-');
            sb.Append(r.Range(0, 256).ToString("x2", CultureInfo.InvariantCulture));
        }
        return sb.ToString();
    }

    public static PlayerData Build(int seed) {
        var r = new Rng(seed);
        int k = seed < 0 ? -seed : seed;
        var d = new PlayerData();
        d.levels_RIFLE = Levels(r, seed, "R", listLengths[k % 9]);
        d.levels_TANK = Levels(r, seed, "T", listLengths[(k + 3) % 9]);
        d.levels_SNIPER = Levels(r, seed, "S", listLengths[(k + 5) % 9]);
        // Every sixth seed has a second empty progress list, which shares the
        // runtime's one empty array with the first.
        d.levels_CAMPAIGN = Levels(r, seed, "C", k % 6 == 0 ? 0 : listLengths[(k + 7) % 9]);
        d.unlockedVehicles = IntList(r, k % 3 == 0 ? 0 : r.Range(1, 11));
        d.vehicleUpgrades = new List<VehicleUpgrades>();
        int vehicles = k % 4 == 1 ? 0 : r.Range(1, 6);
        for (int i = 0; i < vehicles; i++) {
            var v = new VehicleUpgrades();
            v.characterID = i + 1; v.HITPOINTS = I(r); v.SPINNING = I(r); v.MOVEMENT = I(r); v.BATTERY = I(r);
            d.vehicleUpgrades.Add(v);
        }
        d.characterUpgrades_RIFLE = Upgrades(r);
        d.characterUpgrades_TANK = Upgrades(r);
        d.characterUpgrades_SNIPER = Upgrades(r);
        d.characterItems = new CharacterItems();
        d.characterItems.units = I(r);
        d.areasUnlocked = I(r); d.lastAreaPlayed = I(r); d.dailyBestResetDay = r.Range(1, 367);
        d.dailyAwardDate = r.Range(1, 367); d.numAwardsALL = I(r); d.numAwardsMONTH = I(r);
        d.numAwardsWEEK = I(r); d.numAwardsDAY = I(r); d.adCount = I(r); d.adDay = r.Range(-1, 367);
        d.adYear = r.Range(0, 3000); d.startDay = r.Range(1, 367); d.notificationShowed = r.Bool();
        d.awards = new int[k % 7 == 6 ? 0 : (k % 7 == 5 ? 6 : 4)];
        for (int i = 0; i < d.awards.Length; i++) d.awards[i] = I(r);
        d.awardDate = r.Range(1, 367);
        d.firstPowerUsed = r.Bool();
        d.arcadeData = new ArcadeData();
        d.arcadeData.highscoreTank = F(r, seed); d.arcadeData.highscoreSniper = F(r, seed);
        d.arcadeData.highscoreRifle = F(r, seed); d.arcadeData.dailyBestTank = F(r, seed);
        d.arcadeData.dailyBestSniper = F(r, seed); d.arcadeData.dailyBestRifle = F(r, seed);
        d.profileData = new ProfileData();
        d.profileData.publicResults = r.Bool();
        d.profileData.playerName = S(names[k % names.Length]);
        d.profileData.playerGUID = S(Guid(r));
        d.profileData.playerCharacterID = I(r); d.profileData.numCoins = I(r); d.profileData.xp = I(r);
        d.settingsData = new SettingsData();
        d.settingsData.showNotifications = r.Bool(); d.settingsData.vibrate = r.Bool();
        d.settingsData.fixedJoysticks = r.Bool(); d.settingsData.musicMuted = r.Bool();
        d.settingsData.soundMuted = r.Bool(); d.settingsData.vibrateOnHitDisabled = r.Bool();
        d.settingsData.vibrateOnSecretsDisabled = r.Bool(); d.settingsData.hideBlood = r.Bool();
        d.TutorialsData = new TutorialsData();
        foreach (var f in typeof(TutorialsData).GetFields())
            if (f.FieldType == typeof(bool)) f.SetValue(d.TutorialsData, r.Bool());
        d.TutorialsData.loadingHintID = I(r);
        d.TutorialsData.loadingScreenID = I(r);
        d.qualitySettingsFinal = r.Bool();
        d.qualitySettings = (GameManager.QualitySettings)(k % 4);
        d.VERSION = I(r);
        return d;
    }
}

static class Json {
    public static string Float(float f) {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        return f.ToString("R", CultureInfo.InvariantCulture);
    }

    public static string Str(string s) {
        if (s == null) return "null";
        var sb = new StringBuilder("\"");
        foreach (char c in s) {
            switch (c) {
                case '"': sb.Append("\\\""); break;
                case '\\': sb.Append("\\\\"); break;
                case '\n': sb.Append("\\n"); break;
                case '\r': sb.Append("\\r"); break;
                case '\t': sb.Append("\\t"); break;
                case '\b': sb.Append("\\b"); break;
                case '\f': sb.Append("\\f"); break;
                default:
                    if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                    else sb.Append(c);
                    break;
            }
        }
        return sb.Append('"').ToString();
    }

    static void Indent(StringBuilder sb, int depth) { sb.Append('\n').Append(' ', depth * 2); }

    public static void Write(StringBuilder sb, object v, int depth) {
        if (v == null) { sb.Append("null"); return; }
        if (v is string) { sb.Append(Str((string)v)); return; }
        if (v is bool) { sb.Append((bool)v ? "true" : "false"); return; }
        if (v is int) { sb.Append(((int)v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is float) { sb.Append(Float((float)v)); return; }
        if (v is Enum) { sb.Append(Str(v.ToString())); return; }
        if (v is IList) {
            var list = (IList)v;
            if (list.Count == 0) { sb.Append("[]"); return; }
            sb.Append('[');
            for (int i = 0; i < list.Count; i++) {
                if (i > 0) sb.Append(',');
                Indent(sb, depth + 1);
                Write(sb, list[i], depth + 1);
            }
            Indent(sb, depth);
            sb.Append(']');
            return;
        }
        var fields = v.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken).ToArray();
        sb.Append('{');
        for (int i = 0; i < fields.Length; i++) {
            if (i > 0) sb.Append(',');
            Indent(sb, depth + 1);
            sb.Append(Str(fields[i].Name)).Append(": ");
            Write(sb, fields[i].GetValue(v), depth + 1);
        }
        Indent(sb, depth);
        sb.Append('}');
    }
}

static class SaveOracle {
    static int Usage() {
        Console.Error.WriteLine("usage: SaveOracle.exe sample SEED FILE | dump FILE");
        return 2;
    }

    static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "sample") {
                int seed = int.Parse(args[1], CultureInfo.InvariantCulture);
                using (var fs = new FileStream(args[2], FileMode.Create, FileAccess.Write))
                    new BinaryFormatter().Serialize(fs, Sample.Build(seed));
                return 0;
            }
            if (args.Length == 2 && args[0] == "dump") {
                object o;
                using (var fs = new FileStream(args[1], FileMode.Open, FileAccess.Read))
                    o = new BinaryFormatter().Deserialize(fs);
                var data = o as PlayerData;
                if (data == null) {
                    Console.Error.WriteLine("root object is " + (o == null ? "null" : o.GetType().FullName));
                    return 1;
                }
                var sb = new StringBuilder();
                Json.Write(sb, data, 0);
                sb.Append('\n');
                var bytes = new UTF8Encoding(false).GetBytes(sb.ToString());
                using (var stdout = Console.OpenStandardOutput()) stdout.Write(bytes, 0, bytes.Length);
                return 0;
            }
            return Usage();
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
